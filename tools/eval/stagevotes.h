#pragma once
// A stage's score of one window split by the dlevel of its rows: which
// planes, from the window's own to the ninth coarser one, carry its score.

#include <vector>

#include "common/detectionlist.h"
#include "detector/stump.h"
#include "pyramid/blobspace.h"

// The plane count a stump reads: the window's own and nine coarser ones.
constexpr int dlevelcount = 10;

// Per dlevel 0 .. 9 the sum of the votes of the table's rows of that dlevel
// for window d; their sum is the stage's score of d.
std::vector<int> dlevelvotes(const Blobspace& bs, const Detection& d, const StageTable& t);
