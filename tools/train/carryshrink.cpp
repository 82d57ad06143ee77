// Shrinking votes by their carry-over to held-out positives.

#include "carryshrink.h"

#include <algorithm>
#include <cmath>

#include "featureset.h"

// Returns an untouched result when there are no held-out rows, no training positives or no
// training negatives; each of these would otherwise divide by zero below. Example: training
// positives average 3000 and negatives -1000, so train = 4000; held-out positives average 2000, so
// heldout = 3000 and the factor is 0.75.
CarryShrinkResult carryshrink(const StageProfile& p, std::vector<Stump>& rows, const TrainingMatrix& m,
                              const WindowSet& pos, const std::vector<int>& held, int levels)
{
    CarryShrinkResult out;
    if (held.empty() || m.npos == 0 || m.npos == m.n)
        return out;
    std::vector<double> factor(rows.size(), 1.0);
    std::vector<char> measured(rows.size(), 0);
#pragma omp parallel for schedule(dynamic, 4)
    // Each iteration writes only its own factor and measured entries. The votes are changed
    // afterwards, in a serial loop.
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const Stump& s = rows[r];
        if (s.dlevel >= levels)
            continue;
        const int f = featureindex(s.dlevel, s.dy, s.dx);
        double sp = 0, sn = 0, sh = 0;
        for (int i = 0; i < m.n; ++i)
            (i < m.npos ? sp : sn) += stumpholds(m.value(f, i), m.norm[i], s.thresh) ? s.above : s.below;
        for (int k : held)
            sh += stumpholds(pos.features(k)[f], pos.norm[k], s.thresh) ? s.above : s.below;
        const double neg = sn / (m.n - m.npos);
        const double train = sp / m.npos - neg, heldout = sh / held.size() - neg;
        // A row that does not separate the training windows keeps factor 1 and is not counted in
        // the result.
        if (train <= 0)
            continue;
        factor[r] = std::max(0.0, std::min(1.0, heldout / train));
        measured[r] = 1;
    }
    double sum = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (!measured[r])
            continue;
        ++out.rows;
        sum += factor[r];
        Stump& s = rows[r];
        int above = static_cast<int>(std::lround(s.above * factor[r]));
        int below = static_cast<int>(std::lround(s.below * factor[r]));
        // Rounding can bring a vote to 0 or move it out of range. holdvotes restores the stage's
        // ranges and the sign rule, with the positive vote on the side the row favoured before
        // shrinking.
        holdvotes(p, s.thresh, s.above > s.below, above, below);
        s.above = above;
        s.below = below;
    }
    // meanfactor stays 1 when no row was measured.
    out.meanfactor = out.rows ? sum / out.rows : 1.0;
    return out;
}
