// Fitting one stage.

#include "stagefit.h"

#include "calibration.h"
#include "featureset.h"
#include "stageshape.h"

namespace {

std::vector<int> scores(const FeatureStage& st, const WindowSet& set, const std::vector<int>& rows)
{
    std::vector<int> out(rows.size());
#pragma omp parallel for schedule(static)
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        out[i] = featurescore(st, set.features(rows[i]), set.norm[rows[i]]);
    return out;
}

double share(const std::vector<int>& v, int level)
{
    if (v.empty())
        return 0;
    int n = 0;
    for (int s : v)
        n += s > level;
    return static_cast<double>(n) / v.size();
}

}  // namespace

bool fitstage(const StageProfile& profile, const StageWindows& w, const FitSettings& s, StageFit& out,
              std::string& error, FILE* log)
{
    out = StageFit();
    if (w.heldrows.empty()) {
        error = "no held-out positive reaches this stage";
        return false;
    }
    StageShape shape;
    if (!shape.init(profile, error))
        return false;
    const TrainingMatrix m = maketrainingmatrix(*w.positives, w.trainrows, *w.negatives, w.negrows);
    if (!boost(profile, shape, m, s.boost, out.boost, error, log))
        return false;
    std::vector<Stump> table;
    if (!assembletable(shape, out.boost.chosen, out.boost.pinned, table, error))
        return false;

    // The level that keeps the wanted share of held-out positives.
    FeatureStage raw;
    makefeaturestage(table.data(), static_cast<int>(table.size()), 0, raw);
    const std::vector<int> heldbefore = scores(raw, *w.positives, w.heldrows);
    const std::vector<int> trainbefore = scores(raw, *w.positives, w.trainrows);
    const std::vector<int> negbefore = scores(raw, *w.negatives, w.negrows);
    out.level = keeplevel(heldbefore, s.hitrate);
    out.shift = static_cast<long long>(s.target) - out.level;

    // Pinned votes stay as given; a pinned row whose votes are open may move.
    std::vector<char> fixed(table.size(), 0);
    for (size_t i = 0; i < table.size(); ++i)
        for (const PinnedRow& r : profile.pinned)
            if (r.row == static_cast<int>(i) + 1 && (r.above != anyvalue || r.below != anyvalue))
                fixed[i] = 1;
    if (!shiftrows(profile, table, fixed, out.shift, error))
        return false;

    // The shift must change no decision.
    FeatureStage shifted;
    makefeaturestage(table.data(), static_cast<int>(table.size()), s.target, shifted);
    const std::vector<int> heldafter = scores(shifted, *w.positives, w.heldrows);
    const std::vector<int> trainafter = scores(shifted, *w.positives, w.trainrows);
    const std::vector<int> negafter = scores(shifted, *w.negatives, w.negrows);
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
    out.seconds = out.boost.seconds;
    out.table = table;
    out.check = checkstage(profile, table.data(), static_cast<int>(table.size()), profile.cutoff);
    if (!out.check.passed) {
        error = "the table fails the checker:\n" + formatcheck(out.check);
        return false;
    }
    return true;
}
