#pragma once
// Scoring of a candidate by a stage's stumps, and the walk over the candidate
// chain that unlinks the candidates a stage rejects.

#include "../../common/detectionlist.h"
#include "../../pyramid/blobspace.h"
#include "../stump.h"

// The vote of one stump for a window whose centre, mapped to the stump's
// plane, is at centre; stride is that plane's row length and norm the
// window's contrast. The test is v << 19 > norm * thresh in signed 32-bit
// arithmetic; the shift is written as a product, which is the same for every
// plane value and stays defined for negative ones. The outcome is close to a
// coin toss, so the vote is picked with a mask rather than a branch.
inline int stumpvote(const short* centre, int stride, int norm, const Stump& s)
{
    const int v = centre[s.dy * stride + s.dx];
    const int holds = -static_cast<int>(v * 524288 > norm * s.thresh);  // all ones or 0
    return s.below ^ ((s.above ^ s.below) & holds);
}

// The score of one candidate: the sum of the votes of all rows of the table,
// each row reading plane level + dlevel at the candidate's centre mapped
// through scalemap[dlevel], with that plane's width as a signed 16-bit stride.
int stagescore(const Blobspace* bs, const Detection& d, const StageTable& t);

// Scores every candidate on the chain of list in chain order and unlinks
// those whose score is not above cutoff. Unlinked records keep their contents,
// their next included; count drops by one per unlinked record and first
// follows when the head goes. An empty chain is left as it is.
// runstage scores with the fastest evaluator that the CPU has (evaluator.h),
// runstagescalar with stagescore, candidate by candidate; both leave the
// same chain.
void runstage(Blobspace* bs, DetectionList* list, const StageTable& t, int cutoff);
void runstagescalar(Blobspace* bs, DetectionList* list, const StageTable& t, int cutoff);
