#pragma once
// The detection of Detector::run taken apart so that each part can be timed
// or followed on its own: the gateway's pyramid geometry, the contrast gate of
// cthresh 0, the decision gate of dthresh 0 unless another is given, the
// candidate array sized as the detector sizes it, and the stages in the
// detector's order.

#include <memory>
#include <vector>

#include "common/detectionlist.h"
#include "common/finaldetectionlist.h"
#include "merge/mergecore.h"
#include "pyramid/blobspace.h"

// The pyramid the gateway builds on width x height bytes.
std::unique_ptr<Blobspace> buildpyramid(const unsigned char* view, int width, int height);

// Candidate and final lists of one image size, sized as Detector::run sizes
// them for a pyramid of that size.
class PartLists {
public:
    DetectionList cands;
    FinalDetectionList finals;

    explicit PartLists(const Blobspace& bs);
    ~PartLists();
    PartLists(const PartLists&) = delete;
    PartLists& operator=(const PartLists&) = delete;
};

// The gates of a run with the plug-in's default thresholds.
int defaultcgate();
int defaultdgate();

// Stage 1: the window scan that fills the candidate list.
void runscan(Blobspace& bs, DetectionList& cands);

// Stage stagelist[i] over the chain, the last stage with dgate. False,
// without running it, when the chain is empty: the detector stops there.
bool runlisted(int i, Blobspace& bs, DetectionList& cands, int dgate = defaultdgate());

// Stages 2 to 24 as the detector runs them after the scan: piece by piece.
void runlaterstages(Blobspace& bs, DetectionList& cands);

// The grouping step as the detector runs it on the surviving candidates; the
// trace, when given, is filled only when merge runs.
void runmerge(DetectionList& cands, FinalDetectionList& finals, MergeTrace* trace = nullptr);

// The candidate list right after the scan, when records 0 .. count - 1 are
// the chain in order; restore puts it back for another run of the stages.
class ScanCopy {
public:
    void save(const DetectionList& cands);
    void restore(DetectionList& cands) const;
    int count() const { return static_cast<int>(records.size()); }

private:
    std::vector<Detection> records;
    int first = -1;
};
