// Fitting one stage.

#include "stagefit.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "calibration.h"
#include "carryshrink.h"
#include "featureset.h"
#include "stageshape.h"

namespace {

// The loop runs in parallel, but each i writes only its own slot, so out stays in the order of
// rows.
std::vector<int> scores(const FeatureStage& st, const WindowSet& set, const std::vector<int>& rows)
{
    std::vector<int> out(rows.size());
#pragma omp parallel for schedule(static)
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        out[i] = featurescore(st, set.features(rows[i]), set.norm[rows[i]]);
    return out;
}

// The share of scores strictly above level, 0 for an empty list. For {5, 10, 15} at level 10 it is
// 1/3.
double share(const std::vector<int>& v, int level)
{
    if (v.empty())
        return 0;
    int n = 0;
    for (int s : v)
        n += s > level;
    return static_cast<double>(n) / v.size();
}

// For each face canvas with two or more of the rows, its second-best score:
// the face keeps two windows exactly when that score is above the level.
std::vector<int> secondbest(const WindowSet& set, const std::vector<int>& rows, const std::vector<int>& score)
{
    // The entries of each canvas group index score directly. With equal top scores the second
    // equals the best: {7, 9, 9} gives 9.
    std::vector<int> out;
    for (const std::vector<int>& g : canvasgroups(set, rows)) {
        // Canvases with a single window count in neither the numerator nor the denominator of the
        // face shares.
        if (g.size() < 2)
            continue;
        int best = INT_MIN, second = INT_MIN;
        for (int j : g) {
            if (score[j] > best) {
                second = best;
                best = score[j];
            } else if (score[j] > second) {
                second = score[j];
            }
        }
        out.push_back(second);
    }
    return out;
}

}  // namespace

// Row numbers are 1-based, and pinned rows outside 1..nrows are ignored. Only the two vote fields
// decide, so a pinned row with both votes open stays free to move.
std::vector<char> fixedvoterows(const StageProfile& profile, int nrows)
{
    std::vector<char> fixed(nrows, 0);
    for (const PinnedRow& r : profile.pinned)
        if (r.row >= 1 && r.row <= nrows && (r.above != anyvalue || r.below != anyvalue))
            fixed[r.row - 1] = 1;
    return fixed;
}

bool fitstage(const StageProfile& profile, const StageWindows& w, const FitSettings& s, StageFit& out,
              std::string& error, FILE* log)
{
    // Clears out first, so no field from an earlier fit survives a failure.
    out = StageFit();
    if (w.heldrows.empty()) {
        error = "no held-out positive reaches this stage";
        return false;
    }
    StageShape shape;
    if (!shape.init(profile, error))
        return false;
    TrainingMatrix m = maketrainingmatrix(*w.positives, w.trainrows, *w.negatives, w.negrows);
    if (s.boost.photobalance > 0)
        balancephotos(m, *w.negatives, w.negrows, s.boost.photobalance);
    if (!boost(profile, shape, m, s.boost, w.previous, out.boost, error, log))
        return false;
    if (s.carrylevels > 0) {
        // Uses the per-canvas selection of held-out positives when one is given, otherwise all of
        // them.
        const CarryShrinkResult c = carryshrink(profile, out.boost.chosen, m, *w.positives,
                                                w.heldbest.empty() ? w.heldrows : w.heldbest, s.carrylevels);
        out.carryrows = c.rows;
        out.carryfactor = c.meanfactor;
    }
    std::vector<Stump> table;
    if (!assembletable(shape, out.boost.chosen, out.boost.pinned, table, error))
        return false;

    // Scales every vote that is not fixed and clamps it into the profile's ranges. If rounding or
    // clamping leaves a zero or reverses the order of the two votes, the original sign pattern is
    // restored with magnitude at least 1. For example, above 3 and below -2 at scale 0.1 both
    // round to 0 and become 1 and -1.
    if (s.votescale != 1.0) {
        const std::vector<char> fixed = fixedvoterows(profile, static_cast<int>(table.size()));
        for (size_t i = 0; i < table.size(); ++i) {
            if (fixed[i])
                continue;
            Stump& row = table[i];
            const bool positiveabove = row.above > row.below;
            long long a = std::llround(row.above * s.votescale), b = std::llround(row.below * s.votescale);
            row.above = static_cast<int>(std::max<long long>(profile.abovemin, std::min<long long>(profile.abovemax, a)));
            row.below = static_cast<int>(std::max<long long>(profile.belowmin, std::min<long long>(profile.belowmax, b)));
            if (row.above == 0 || row.below == 0 || (row.above > row.below) != positiveabove) {
                row.above = positiveabove ? std::max(1, row.above) : std::min(-1, row.above);
                row.below = positiveabove ? std::min(-1, row.below) : std::max(1, row.below);
            }
        }
    }

    // seconds counts boosting time only.
    out.seconds = out.boost.seconds;
    return calibratestage(profile, table, w, s, out, error);
}

// The table is taken by value because shiftrows changes it; out.table gets the shifted copy.
bool calibratestage(const StageProfile& profile, std::vector<Stump> table, const StageWindows& w,
                    const FitSettings& s, StageFit& out, std::string& error)
{
    if (w.heldrows.empty()) {
        error = "no held-out positive reaches this stage";
        return false;
    }
    // The level that keeps the wanted share of held-out positives.
    FeatureStage raw;
    makefeaturestage(table.data(), static_cast<int>(table.size()), 0, raw);
    const std::vector<int> heldbefore = scores(raw, *w.positives, w.heldrows);
    const std::vector<int> trainbefore = scores(raw, *w.positives, w.trainrows);
    const std::vector<int> negbefore = w.negatives ? scores(raw, *w.negatives, w.negrows) : std::vector<int>();
    const std::vector<int> heldfaces = secondbest(*w.positives, w.heldrows, heldbefore);
    // Calibrates on the second-best score per face when perface is set and some held-out face has
    // two windows. Otherwise it calibrates on every held-out window.
    out.level = s.perface && !heldfaces.empty() ? keeplevel(heldfaces, s.hitrate) : keeplevel(heldbefore, s.hitrate);
    // The trade-off list is filled only when face groups exist; without negatives every share in
    // it is 0.
    if (!heldfaces.empty())
        for (double keep : {0.999, 0.995, 0.99, 0.98, 0.95, 0.9})
            out.tradeoff.push_back({keep, share(negbefore, keeplevel(heldfaces, keep))});
    // Moves the chosen level onto the target. For example, level -1500 with target 0 gives a shift
    // of 1500.
    out.shift = static_cast<long long>(s.target) - out.level;

    const std::vector<char> fixed = fixedvoterows(profile, static_cast<int>(table.size()));
    if (!shiftrows(profile, table, fixed, out.shift, error))
        return false;

    // The shift must change no decision.
    FeatureStage shifted;
    makefeaturestage(table.data(), static_cast<int>(table.size()), s.target, shifted);
    const std::vector<int> heldafter = scores(shifted, *w.positives, w.heldrows);
    const std::vector<int> trainafter = scores(shifted, *w.positives, w.trainrows);
    const std::vector<int> negafter = w.negatives ? scores(shifted, *w.negatives, w.negrows) : std::vector<int>();
    // Each score must move by exactly the shift and stay on its side of the threshold: above level
    // before, above target after. The test runs on held-out, training and negative scores.
    auto same = [&](const std::vector<int>& before, const std::vector<int>& after) {
        for (size_t i = 0; i < before.size(); ++i)
            if ((before[i] > out.level) != (after[i] > s.target) ||
                static_cast<long long>(after[i]) - before[i] != out.shift)
                return false;
        return true;
    };
    if (!same(heldbefore, heldafter) || !same(trainbefore, trainafter) || !same(negbefore, negafter)) {
        error = "the calibration shift changed a decision";
        return false;
    }
    out.heldhit = share(heldafter, s.target);
    out.trainhit = share(trainafter, s.target);
    out.negpass = share(negafter, s.target);
    // The face shares use the unshifted scores against level; the check above makes that equal to
    // the shifted scores against target.
    out.heldfacehit = share(heldfaces, out.level);
    out.trainfacehit = share(secondbest(*w.positives, w.trainrows, trainbefore), out.level);
    out.table = table;
    // A checker failure returns false, but out is already filled, its table included.
    out.check = checkstage(profile, table.data(), static_cast<int>(table.size()), profile.cutoff);
    if (!out.check.passed) {
        error = "the table fails the checker:\n" + formatcheck(out.check);
        return false;
    }
    return true;
}
