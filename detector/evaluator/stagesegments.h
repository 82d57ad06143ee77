#pragma once
// The stages from 2 on, run over the candidate chain one piece at a time:
// every stage of the stage list runs over a few thousand consecutive
// candidates before the next ones are taken, so that their records and the
// plane rows around them are still in the cache from one stage to the next.
// A candidate's fate depends on it alone, so the list ends exactly as the
// stage-after-stage walk leaves it.

#include "../../common/detectionlist.h"
#include "../../pyramid/blobspace.h"

// Candidates per piece in the detector: their records (128 KB) and the plane
// bands that their stumps read stay inside a second-level cache of 1 MB.
constexpr int stagesegment = 8192;

// Runs each stage of the stage list in turn (the last with dgate) over
// consecutive pieces of segment candidates (segment > 0) of the chain, each
// piece until it has no candidate left. Afterwards first, count and every
// record's next are what running each stage over the whole chain, while
// candidates remain, leaves: the kept records form the chain, and a record
// unlinked by a stage keeps the next that it had when that stage began, also
// when that names a record of a later piece. Does nothing when count is 0.
void runstagesbysegment(Blobspace* bs, DetectionList* list, int dgate, int segment);
