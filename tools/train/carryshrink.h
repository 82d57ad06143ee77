#pragma once
// Votes shrunk by how well each row carries to faces it never trained on. A
// row that separates the training windows partly by what only they hold
// (their noise, their JPEG blocks) separates held-out faces from the same
// background less: its mean vote on held-out positives, measured from the
// mean vote on the training negatives, is a smaller share of that on the
// training positives. That share, within 0 .. 1, multiplies the row's votes.

#include <vector>

#include "booster.h"
#include "detector/stump.h"
#include "tools/stagetable/stageprofile.h"
#include "windowset.h"

struct CarryShrinkResult {
    int rows = 0;           // rows measured (of the dlevels asked for, separating on the training windows)
    double meanfactor = 1;  // their mean factor
};

// Rows of dlevels below `levels` with a positive separation on the training
// windows of m get the factor; the others keep their votes. held: rows of
// pos, comparable with m's positives (the same selection per face canvas).
CarryShrinkResult carryshrink(const StageProfile& p, std::vector<Stump>& rows, const TrainingMatrix& m,
                              const WindowSet& pos, const std::vector<int>& held, int levels);
