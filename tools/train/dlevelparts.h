#pragma once
// A stage's score split by dlevel: how much of the score's spread each
// dlevel's rows carry on faces and on background, and how well each part
// separates the two; and rows of one dlevel made near-neutral, so that what
// they read no longer moves the score.

#include <string>
#include <vector>

#include "detector/stump.h"
#include "windowset.h"

constexpr int dlevelcount = 10;

struct DlevelParts {
    int windows = 0;
    double mean = 0, variance = 0;  // of the whole score
    double partmean[dlevelcount] = {};
    double partvariance[dlevelcount] = {};
    // cov(part, score) / var(score): these shares add up to 1 over the dlevels.
    double share[dlevelcount] = {};
};

// The parts of the score of rows (one stage, any order) on set[idx].
DlevelParts dlevelparts(const std::vector<Stump>& rows, const WindowSet& set, const std::vector<int>& idx);

// Faces against background, one line per dlevel: rows, mean part of each,
// their difference over the pooled spread of the part, and each class's
// share of the score variance.
std::string formatdlevelparts(const std::vector<Stump>& rows, const DlevelParts& faces,
                              const DlevelParts& background);

// Votes of +-1 in the row's orientation (a thresh-0 row votes -1 above): the
// least a row may vote, so it barely moves the score and calibration cannot
// shift it.
void neutralise(Stump& row);

// Indices of the rows of dlevel to neutralise: share of them (rounded), the
// ones with the weakest votes (smallest above - below spread) first. Rows
// with fixed[i] set are never chosen.
std::vector<int> weakestrows(const std::vector<Stump>& rows, const std::vector<char>& fixed, int dlevel,
                             double share);
