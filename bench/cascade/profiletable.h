#pragma once
// The time profile of a detection as a markdown table.

#include <string>
#include <vector>

#include "cascadeprofile.h"

// A table of parts (as cascadeparts orders them) with candidates in and out
// per image, milliseconds per image and share of the whole detection, a
// total row, and a line naming the most expensive stage overall and among
// the stages after stage 1. parts holds the sums over images.
std::string profiletable(const std::vector<PartTally>& parts, int images);
