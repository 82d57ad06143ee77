/*
 * Drives the detector one part at a time on a pyramid built as the gateway builds it. The caller
 * builds the pyramid, creates PartLists for it, runs the scan, then either the later stages at
 * once or runlisted stage by stage, and finally runmerge. ScanCopy lets the same scan feed several
 * stage runs.
 */
#include "detectionparts.h"

#include <algorithm>

#include "detector/capacity.h"
#include "detector/evaluator/stagesegments.h"
#include "detector/gates.h"
#include "detector/stagelist.h"
#include "detector/stages.h"

std::unique_ptr<Blobspace> buildpyramid(const unsigned char* view, int width, int height)
{
    std::unique_ptr<Blobspace> bs(new Blobspace(width, height, 3, 5, 5, 2));
    bs->initialize(view, imtype_gray8);
    return bs;
}

// The candidate list starts empty with no array; only a positive estimate gives it one, so with an
// estimate of 0 the data stays null and delete[] in the destructor does nothing.
PartLists::PartLists(const Blobspace& bs) : cands{0, nullptr, 0, -1}, finals(1024)
{
    const int estimate = estimatecapacity(&bs);
    if (estimate > 0)
        replacecandidates(&cands, estimate);
}

PartLists::~PartLists()
{
    delete[] cands.data;
}

int defaultcgate()
{
    return contrastgate(0.0f);
}

int defaultdgate()
{
    return decisiongate(0.0f);
}

void runscan(Blobspace& bs, DetectionList& cands)
{
    stage1(&bs, &cands, defaultcgate(), nullptr, nullptr, nullptr, nullptr);
}

bool runlisted(int i, Blobspace& bs, DetectionList& cands, int dgate)
{
    // An emptied chain ends the run, as in the detector, so later stages are skipped.
    if (cands.count <= 0)
        return false;
    stagelist[i].run(&bs, &cands, dgate);
    return true;
}

void runlaterstages(Blobspace& bs, DetectionList& cands)
{
    runstagesbysegment(&bs, &cands, defaultdgate(), stagesegment);
}

void runmerge(DetectionList& cands, FinalDetectionList& finals, MergeTrace* trace)
{
    // Reset first, so an image with no candidates reports no finals instead of keeping the
    // previous image's.
    finals.count = 0;
    if (cands.count != 0)
        merge(&cands, &finals, trace);
}

void ScanCopy::save(const DetectionList& cands)
{
    records.assign(cands.data, cands.data + cands.count);
    first = cands.first;
}

void ScanCopy::restore(DetectionList& cands) const
{
    // cands.data must hold at least count() records, as the list the copy was saved from does.
    std::copy(records.begin(), records.end(), cands.data);
    cands.count = count();
    cands.first = first;
}
