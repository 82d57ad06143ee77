#pragma once
// Putting a trained stage onto its fixed cutoff. The score level that keeps
// the wanted share of held-out positives is chosen, and a constant is added
// to both votes of each stump (which changes no decision of that stump) so
// that the level lands exactly on the cutoff. The shifts keep every vote
// non-zero, of its sign and within its range; pinned votes do not move.

#include <string>
#include <vector>

#include "detector/stump.h"
#include "tools/stagetable/stageprofile.h"

// The highest level L such that at least share of the scores are above L.
int keeplevel(std::vector<int> scores, double share);

// How far each row may be shifted: [lo, hi].
void shiftroom(const StageProfile& p, const Stump& row, bool fixed, int& lo, int& hi);

// Adds shifts summing to exactly total over the rows, spread in proportion
// to each row's room in that direction. fixed[i]: row i keeps its votes.
// Fails when the rows lack the room.
bool shiftrows(const StageProfile& p, std::vector<Stump>& rows, const std::vector<char>& fixed, long long total,
               std::string& error);
