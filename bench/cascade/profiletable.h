#pragma once
// The time profile of a detection as a markdown table.

#include <string>
#include <vector>

#include "cascadeprofile.h"

// A table of parts (as cascadeparts orders them) with candidates in and out
// per image, milliseconds per image and share of the whole detection, and
// for the stages the stump tests per image (stages 2 to 24), nanoseconds per
// test, the same with the scalar evaluator and the ratio of the two times;
// a total row; a line with the totals of stages 2 to 24, one naming the most
// expensive stage overall and among the stages after stage 1, and one for
// each stage whose scalar run left a different list. parts holds the sums
// over images.
std::string profiletable(const std::vector<PartTally>& parts, int images);
