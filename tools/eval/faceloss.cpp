/*
 * Finds where each labelled face is lost: photolosses traces one photo through the detector, pairs
 * its reported boxes with the faces, and turns each face's window record into a FaceLoss with
 * traits, last surviving step and outcome. setlosses does this for every photo and gathers the
 * results and window counts in set order.
 */
#include "faceloss.h"

const char* outcomename(Outcome o)
{
    switch (o) {
    case Outcome::nowindow:
        return "no-window";
    case Outcome::cascade:
        return "cascade";
    case Outcome::onewindow:
        return "one-window";
    case Outcome::suppressed:
        return "suppressed";
    case Outcome::misplaced:
        return "misplaced";
    case Outcome::found:
        return "found";
    }
    return "?";
}

int laststep(const FaceWindows& w)
{
    int last = -1;
    // The loop stops at the first step with no window alive, so alive {5, 3, 0, 2} gives 1, not 3.
    for (size_t s = 0; s < w.alive.size() && w.alive[s] > 0; ++s)
        last = (int)s;
    return last;
}

Outcome faceoutcome(const FaceWindows& w, bool paired)
{
    if (paired)
        return Outcome::found;
    if (w.scanned == 0)
        return Outcome::nowindow;
    // No recorded steps, or a chain that dies before the last step, means the cascade lost the
    // face.
    if (w.alive.empty() || laststep(w) < (int)w.alive.size() - 1)
        return Outcome::cascade;
    bool reportable = false;
    // Groups of one are never reported, so only groups of two or more decide; any dropped one
    // makes the face suppressed, whatever the other groups did.
    for (const GroupFate& g : w.groups)
        if (g.members >= 2) {
            if (g.dropped)
                return Outcome::suppressed;
            reportable = true;
        }
    return reportable ? Outcome::misplaced : Outcome::onewindow;
}

void photolosses(const Photo& img, const AnnotatedImage& labels, float dthresh,
                 std::vector<FaceLoss>& faces, WindowCounts& windows, bool score)
{
    PhotoTrace trace;
    tracephoto(img, labels.faces, dthresh, trace, score);
    std::vector<int> faceofdet, detofface;
    matchfaces(labels.faces, trace.reported, faceofdet, detofface);
    for (size_t f = 0; f < labels.faces.size(); ++f) {
        FaceLoss loss;
        loss.file = labels.file;
        loss.face = (int)f;
        loss.traits = facetraits(img, labels.faces[f]);
        // Moved out: trace.faces[f] is not read again for this face.
        loss.windows = std::move(trace.faces[f]);
        loss.last = laststep(loss.windows);
        loss.outcome = faceoutcome(loss.windows, detofface[f] >= 0);
        faces.push_back(std::move(loss));
    }
    windows = trace.windows;
}

std::vector<FaceLoss> setlosses(const std::vector<Photo>& photos,
                                const std::vector<AnnotatedImage>& labels, float dthresh,
                                WindowCounts& all, bool score)
{
    const long n = (long)labels.size();
    // Each photo writes only its own slot, so threads share no output and the merge below restores
    // set order whatever the schedule.
    std::vector<std::vector<FaceLoss>> perphoto(n);
    std::vector<WindowCounts> windows(n);
#pragma omp parallel for schedule(dynamic)
    for (long i = 0; i < n; ++i)
        photolosses(photos[i], labels[i], dthresh, perphoto[i], windows[i], score);
    std::vector<FaceLoss> faces;
    // Reset before summing, so counts from an earlier call are not carried over.
    all = WindowCounts();
    for (long i = 0; i < n; ++i) {
        for (FaceLoss& f : perphoto[i])
            faces.push_back(std::move(f));
        all.add(windows[i]);
    }
    return faces;
}
