#pragma once
// Where each labelled face is lost on its way through the detector: no
// window of the scan hits it, its last hitting window dies in a stage, its
// windows only form groups of one, their group is suppressed, or the groups
// are reported but none is paired with the face; or it is found.

#include <string>
#include <vector>

#include "facetraits.h"
#include "groundtruth.h"
#include "windowtrace.h"

enum class Outcome {
    nowindow,    // no window position of the scan hits it
    cascade,     // every hitting window dies in a stage
    onewindow,   // its surviving windows form only one-window groups, which are not reported
    suppressed,  // a group of two or more of its windows was dropped for overlap
    misplaced,   // its groups are reported, but no reported box is paired with it
    found,       // paired with a reported box
};

// The name of an outcome in faces.csv.
const char* outcomename(Outcome o);

// The last step after which a window that hits the face is alive; -1 when
// none passes stage 1.
int laststep(const FaceWindows& w);

// The outcome of a face: found when the pairing of the evaluation gave it a
// reported box, otherwise the first place that loses it.
Outcome faceoutcome(const FaceWindows& w, bool paired);

struct FaceLoss {
    std::string file;
    int face = 0;  // index among the faces of its photo
    FaceTraits traits;
    FaceWindows windows;
    int last = -1;  // laststep(windows)
    Outcome outcome = Outcome::nowindow;
};

// Runs one labelled photo at dthresh and appends what became of each of its
// faces; windows receives the counts of all its windows. With score, each
// hitting window is scored by every stage it entered (tracephoto).
void photolosses(const Photo& img, const AnnotatedImage& labels, float dthresh,
                 std::vector<FaceLoss>& faces, WindowCounts& windows, bool score = false);

// Runs every photo of a labelled set (in parallel when OpenMP is on) and
// returns what became of each face, in set order; all receives the counts of
// all their windows.
std::vector<FaceLoss> setlosses(const std::vector<Photo>& photos,
                                const std::vector<AnnotatedImage>& labels, float dthresh,
                                WindowCounts& all, bool score = false);
