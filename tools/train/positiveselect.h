#pragma once
// Which positive windows a stage trains on. The scan leaves several windows
// on a face, and the face is found when two of them pass every stage; a stage
// that learns from all of them spends its rows on the off-centre and
// half-degraded ones that the face does not need. Keeping per face canvas
// only the windows that the stages before score best trains each stage on
// the windows that will carry the face through it.

#include <vector>

#include "cascadetables.h"
#include "windowset.h"

// The sum over the given stages of (score - cutoff) for each of rows.
std::vector<long long> cascademargins(const FeatureCascade& cascade, const WindowSet& set,
                                      const std::vector<int>& rows);

// Of rows (ascending), the k with the largest margins per canvas (source,
// item, variant), ties to the earlier row; the result ascending.
std::vector<int> topwindowspercanvas(const WindowSet& set, const std::vector<int>& rows,
                                     const std::vector<long long>& margins, int k);
