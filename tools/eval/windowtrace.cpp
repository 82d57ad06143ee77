/*
 * Runs one photo's pyramid through the scan and every listed stage, and records for each labelled
 * face the windows whose box hits it. tracephoto drives the work. It counts the positions that
 * could hit or be placed, runs runscan, then runs runlisted stage by stage while noting the last
 * step each candidate record survived. It then runs runmerge and maps each survivor to its group.
 * Finally it builds one HitWindow per hitting candidate and, with score, rescores it through
 * scorewindow. Record indices in cands identify windows throughout.
 */
#include "windowtrace.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "detectionparts.h"
#include "detector/gates.h"
#include "detector/stagelist.h"
#include "detector/windowscan.h"
#include "stagevotes.h"
#include "tovrinalfaces.h"

namespace {

// The factor of every scanned level of the pyramid.
std::vector<float> scanfactors(const Blobspace& bs)
{
    // scannedlevels may return a negative value; clamping at 0 keeps the vector size valid and
    // yields no levels.
    std::vector<float> factors(std::max(scannedlevels(&bs), 0));
    for (size_t l = 0; l < factors.size(); ++l)
        factors[l] = levelfactor((int)l);
    return factors;
}

// Window centres of a scanned level run from windowmargin to size - 1 -
// windowmargin; those whose mapped centre can lie within lo .. hi, a few to
// spare, clamped to that run.
void centrerange(double lo, double hi, float factor, int size, int& first, int& last)
{
    // Floor and ceil widen to whole positions, and the -2 and +1 add spare; when the clamped first
    // exceeds last, the caller's loop runs zero times.
    first = std::max(windowmargin, (int)std::floor(lo / factor) - 2);
    last = std::min(size - 1 - windowmargin, (int)std::ceil(hi / factor) + 1);
}

}  // namespace

std::vector<int> stepstages()
{
    // Step 0 is reported as stage 1, so stages[s] names step s for every s.
    std::vector<int> stages = {1};
    for (int i = 0; i < stagecount; ++i)
        stages.push_back(stagelist[i].number);
    return stages;
}

void WindowCounts::add(const WindowCounts& o)
{
    scanned += o.scanned;
    // Grows alive to the longer length and pads new steps with 0, so runs with different step
    // counts can be summed.
    alive.resize(std::max(alive.size(), o.alive.size()), 0);
    for (size_t s = 0; s < o.alive.size(); ++s)
        alive[s] += o.alive[s];
}

FaceBox windowbox(int x, int y, float factor)
{
    // The photo's column is the pyramid's y; the width is twice the half-size.
    return squarebox(boxcentre((short)y, factor), boxcentre((short)x, factor),
                     2.0 * boxhalf(factor));
}

long scannedhits(const Blobspace& bs, const Landmarks& f)
{
    const std::vector<float> factors = scanfactors(bs);
    const double left = std::min({f.lex, f.rex, f.mx}), right = std::max({f.lex, f.rex, f.mx});
    const double top = std::min({f.ley, f.rey, f.my}), bottom = std::max({f.ley, f.rey, f.my});
    long count = 0;
    for (size_t l = 0; l < factors.size(); ++l) {
        // A box holds the three points only when its centre lies within half
        // its size of each; the pyramid's x runs down the photo's rows.
        const int half = boxhalf(factors[l]);
        int x0, x1, y0, y1;
        // The x range is clamped to bs.width and the y range to bs.height; the ranges only prune
        // positions, and hits decides each one.
        centrerange(bottom - half, top + half, factors[l], bs.width[l], x0, x1);
        centrerange(right - half, left + half, factors[l], bs.height[l], y0, y1);
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                count += hits(windowbox(x, y, factors[l]), f);
    }
    return count;
}

namespace {

// Scores a window by each stage it entered, and keeps the votes per dlevel
// of the last one.
void scorewindow(const Blobspace& bs, const Detection& d, int dgate, HitWindow& w)
{
    // last = 0 means the window died in the first listed stage, so it entered one stage; a window
    // that passed every stage has last = stagecount and entered all of them.
    const int entered = std::min(w.last + 1, stagecount);
    for (int i = 0; i < entered; ++i) {
        const StageEntry& s = stagelist[i];
        std::vector<int> votes = dlevelvotes(bs, d, *s.table);
        int score = 0;
        for (int v : votes)
            score += v;
        // The score is the sum of the dlevel votes, and the cutoff comes from dgate, so each
        // margin uses the threshold the run used.
        w.margins.push_back(score - listedcutoff(s, dgate));
        if (i + 1 == entered)
            w.dlevelvotes = std::move(votes);
    }
}

}  // namespace

long scannedplaced(const Blobspace& bs, const Landmarks& f)
{
    const std::vector<float> factors = scanfactors(bs);
    const double d = eyedistance(f);
    // The expected centre lies within an eye distance of the eye midpoint.
    const double mx = 0.5 * (f.lex + f.rex), my = 0.5 * (f.ley + f.rey);
    long count = 0;
    for (size_t l = 0; l < factors.size(); ++l) {
        int x0, x1, y0, y1;
        // A trainer-placed centre lies at most 0.64 + 0.15 = 0.79 eye distances from the midpoint,
        // which is inside the ±d square; trainerplaced then tests each position exactly.
        centrerange(my - d, my + d, factors[l], bs.width[l], x0, x1);
        centrerange(mx - d, mx + d, factors[l], bs.height[l], y0, y1);
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                count += trainerplaced(windowplace(f, (int)l, x, y));
    }
    return count;
}

void tracephoto(const Photo& img, const std::vector<Landmarks>& faces, float dthresh,
                PhotoTrace& out, bool score)
{
    // alive holds one entry per step, from step 0 through the last listed stage.
    const size_t steps = stagecount + 1;
    const std::vector<unsigned char> view = pyramidview(img, false);
    std::unique_ptr<Blobspace> bs = buildpyramid(view.data(), img.height, img.width);
    const std::vector<float> factors = scanfactors(*bs);

    // Resetting out lets a caller reuse one PhotoTrace across photos.
    out.windows = WindowCounts();
    out.windows.alive.assign(steps, 0);
    // Each axis has size - 2 * windowmargin centre positions, clamped at 0 for levels narrower
    // than the margins.
    for (size_t l = 0; l < factors.size(); ++l)
        out.windows.scanned += (long)std::max(bs->width[l] - 2 * windowmargin, 0) *
                               std::max(bs->height[l] - 2 * windowmargin, 0);
    out.faces.assign(faces.size(), FaceWindows());
    for (size_t f = 0; f < faces.size(); ++f) {
        out.faces[f].scanned = scannedhits(*bs, faces[f]);
        out.faces[f].placed = scannedplaced(*bs, faces[f]);
        // This is -1 when the pyramid has no scanned level.
        out.faces[f].toplevel = (int)factors.size() - 1;
        out.faces[f].expectedlevel = expectedlevel(faces[f]);
        out.faces[f].alive.assign(steps, 0);
    }

    // The scan leaves records 0 .. count - 1 chained in order; later stages
    // only unlink, so a record's index names its window throughout.
    PartLists lists(*bs);
    DetectionList& cands = lists.cands;
    runscan(*bs, cands);
    const int n = cands.count;
    std::vector<std::vector<int>> hitting(faces.size());
    for (int c = 0; c < n; ++c) {
        const Detection& d = cands.data[c];
        const FaceBox box = windowbox(d.x, d.y, factors[d.level]);
        for (size_t f = 0; f < faces.size(); ++f)
            if (hits(box, faces[f]))
                hitting[f].push_back(c);
    }
    std::vector<int> laststep(n, 0);
    // Every record counted in n passed stage 1, so n is the count alive after step 0.
    out.windows.alive[0] = n;
    const int dgate = decisiongate(dthresh);
    // The loop stops early when runlisted returns false; the later alive entries then stay 0, and
    // laststep keeps the last step each window survived.
    for (int i = 0; i < stagecount && runlisted(i, *bs, cands, dgate); ++i) {
        out.windows.alive[i + 1] = cands.count;
        // Walks the surviving chain through next, with k limiting the walk to count entries.
        for (int c = cands.first, k = 0; k < cands.count; c = cands.data[c].next, ++k)
            laststep[c] = i + 1;
    }

    MergeTrace trace;
    runmerge(cands, lists.finals, &trace);
    std::vector<int> groupof(n, -1);
    // trace.groupof is indexed by chain position k, so this maps it back to record indices;
    // windows that died earlier keep -1.
    for (int c = cands.first, k = 0; k < cands.count; c = cands.data[c].next, ++k)
        groupof[c] = trace.groupof[k];

    for (size_t f = 0; f < faces.size(); ++f) {
        FaceWindows& w = out.faces[f];
        std::vector<int> groups;
        for (int c : hitting[f]) {
            // A window with laststep L is alive after steps 0 .. L, so it adds to L + 1 entries.
            for (int s = 0; s <= laststep[c]; ++s)
                ++w.alive[s];
            if (groupof[c] >= 0)
                groups.push_back(groupof[c]);
        }
        std::sort(groups.begin(), groups.end());
        // Sorting and deduplicating lists each group once in w.groups and lets lower_bound below
        // find a window's index into them.
        groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
        for (int g : groups)
            w.groups.push_back({trace.groups[g].members, trace.dropped[g] != 0});
        for (int c : hitting[f]) {
            const Detection& d = cands.data[c];
            HitWindow h;
            h.level = d.level;
            h.x = d.x;
            h.y = d.y;
            h.last = laststep[c];
            h.place = windowplace(faces[f], h.level, h.x, h.y);
            h.placed = trainerplaced(h.place);
            if (groupof[c] >= 0)
                h.group = (int)(std::lower_bound(groups.begin(), groups.end(), groupof[c]) -
                                groups.begin());
            // Without score, margins and dlevelvotes stay empty, and the margin tables skip such
            // windows.
            if (score)
                scorewindow(*bs, d, dgate, h);
            w.hits.push_back(std::move(h));
        }
    }

    out.reported.clear();
    // reported holds the final merged rows as boxes, in the order resultrows gives them.
    for (const FaceRow& r : resultrows(lists.finals))
        out.reported.push_back(resultbox(r.x, r.y, r.width));
}
