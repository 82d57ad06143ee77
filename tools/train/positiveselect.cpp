// Choosing the positive windows a stage trains on.

#include "positiveselect.h"

#include <algorithm>

// Each row's margin adds (score - cutoff) over all stages. A positive sum does not mean every
// stage passed, because one stage's surplus can cover another stage's shortfall. The rows are
// independent of one another, so they run in parallel.
std::vector<long long> cascademargins(const FeatureCascade& cascade, const WindowSet& set,
                                      const std::vector<int>& rows)
{
    std::vector<long long> out(rows.size(), 0);
#pragma omp parallel for schedule(static)
    for (int k = 0; k < static_cast<int>(rows.size()); ++k) {
        long long m = 0;
        for (const FeatureStage& st : cascade.stages)
            m += featurescore(st, set.features(rows[k]), set.norm[rows[k]]) - st.cutoff;
        out[k] = m;
    }
    return out;
}

std::vector<int> topwindowspercanvas(const WindowSet& set, const std::vector<int>& rows,
                                     const std::vector<long long>& margins, int k)
{
    std::vector<int> out;
    // The groups hold positions within rows, which index both margins and rows. The stable sort
    // keeps the earlier row first on ties, and the final sort puts the result back in ascending
    // order.
    for (std::vector<int>& v : canvasgroups(set, rows)) {
        std::stable_sort(v.begin(), v.end(), [&](int a, int b) { return margins[a] > margins[b]; });
        for (int j = 0; j < std::min(k, static_cast<int>(v.size())); ++j)
            out.push_back(rows[v[j]]);
    }
    std::sort(out.begin(), out.end());
    return out;
}
