// Choosing the positive windows a stage trains on.

#include "positiveselect.h"

#include <algorithm>
#include <map>
#include <tuple>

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
    std::map<std::tuple<int, int, int>, std::vector<int>> canvases;  // positions in rows
    for (int j = 0; j < static_cast<int>(rows.size()); ++j) {
        const WindowInfo& w = set.info[rows[j]];
        canvases[std::make_tuple(w.source, w.item, w.variant)].push_back(j);
    }
    std::vector<int> out;
    for (auto& kv : canvases) {
        std::vector<int>& v = kv.second;
        std::stable_sort(v.begin(), v.end(), [&](int a, int b) { return margins[a] > margins[b]; });
        for (int j = 0; j < std::min(k, static_cast<int>(v.size())); ++j)
            out.push_back(rows[v[j]]);
    }
    std::sort(out.begin(), out.end());
    return out;
}
