// Per-dlevel parts of a stage score.

#include "dlevelparts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "featureset.h"

// The variances are population variances, divided by n. Because the score is the sum of its parts,
// the covariances add up to the score variance, and so the shares sum to 1. An empty idx returns
// all zeros with windows 0.
DlevelParts dlevelparts(const std::vector<Stump>& rows, const WindowSet& set, const std::vector<int>& idx)
{
    DlevelParts out;
    const int n = static_cast<int>(idx.size());
    out.windows = n;
    if (n == 0)
        return out;
    // The feature index is worked out once per row rather than once per row and window.
    std::vector<int> feature(rows.size());
    for (size_t r = 0; r < rows.size(); ++r)
        feature[r] = featureindex(rows[r].dlevel, rows[r].dy, rows[r].dx);
    // parts[i * dlevelcount + d]: the votes of dlevel d's rows on window i.
    std::vector<double> parts(static_cast<size_t>(n) * dlevelcount, 0.0);
#pragma omp parallel for schedule(static)
    // Each iteration writes only its own window's slice of parts, so the threads share no writes.
    // Each row's dlevel must lie in 0..dlevelcount-1, because it indexes that slice without a
    // check.
    for (int i = 0; i < n; ++i) {
        const short* f = set.features(idx[i]);
        const int norm = set.norm[idx[i]];
        double* p = parts.data() + static_cast<size_t>(i) * dlevelcount;
        for (size_t r = 0; r < rows.size(); ++r) {
            const Stump& s = rows[r];
            p[s.dlevel] += stumpholds(f[feature[r]], norm, s.thresh) ? s.above : s.below;
        }
    }
    // The totals are summed serially after the parallel loop, which keeps the summation order and
    // so the result fixed from run to run.
    double total[dlevelcount] = {};
    double sum = 0;
    for (int i = 0; i < n; ++i)
        for (int d = 0; d < dlevelcount; ++d) {
            total[d] += parts[static_cast<size_t>(i) * dlevelcount + d];
            sum += parts[static_cast<size_t>(i) * dlevelcount + d];
        }
    out.mean = sum / n;
    for (int d = 0; d < dlevelcount; ++d)
        out.partmean[d] = total[d] / n;
    double cov[dlevelcount] = {};
    for (int i = 0; i < n; ++i) {
        const double* p = parts.data() + static_cast<size_t>(i) * dlevelcount;
        double score = 0;
        for (int d = 0; d < dlevelcount; ++d)
            score += p[d];
        const double ds = score - out.mean;
        out.variance += ds * ds;
        for (int d = 0; d < dlevelcount; ++d) {
            const double dp = p[d] - out.partmean[d];
            out.partvariance[d] += dp * dp;
            cov[d] += dp * ds;
        }
    }
    out.variance /= n;
    for (int d = 0; d < dlevelcount; ++d) {
        out.partvariance[d] /= n;
        // A score that is the same on every window has zero variance, and all its shares are then
        // reported as 0.
        out.share[d] = out.variance > 0 ? cov[d] / n / out.variance : 0;
    }
    return out;
}

// Separation is the difference of the means over the square root of the average of the two
// variances. Example: means 300 and -100 with variances 1600 and 2400 give 400/44.7, about 8.94.
// The 1e-9 keeps the whole-score figure finite when both variances are zero; a dlevel line prints
// 0 in that case.
std::string formatdlevelparts(const std::vector<Stump>& rows, const DlevelParts& faces,
                              const DlevelParts& background)
{
    // Rows whose dlevel is out of range are left out of the counts.
    int count[dlevelcount] = {};
    for (const Stump& s : rows)
        if (s.dlevel >= 0 && s.dlevel < dlevelcount)
            ++count[s.dlevel];
    std::string out;
    char line[256];
    std::snprintf(line, sizeof line,
                  "score by dlevel (%d face windows, %d background windows; score sd %.0f and %.0f, "
                  "separation of the whole score %.3f)\n",
                  faces.windows, background.windows, std::sqrt(faces.variance), std::sqrt(background.variance),
                  (faces.mean - background.mean) / std::sqrt(0.5 * (faces.variance + background.variance) + 1e-9));
    out += line;
    out += "dlevel  rows   mean faces  mean backgr  separation  sd faces  sd backgr  var share faces  var share backgr\n";
    for (int d = 0; d < dlevelcount; ++d) {
        const double pooled = std::sqrt(0.5 * (faces.partvariance[d] + background.partvariance[d]));
        std::snprintf(line, sizeof line, "%6d %5d %12.0f %12.0f %11.3f %9.0f %10.0f %16.3f %17.3f\n", d, count[d],
                      faces.partmean[d], background.partmean[d],
                      pooled > 0 ? (faces.partmean[d] - background.partmean[d]) / pooled : 0.0,
                      std::sqrt(faces.partvariance[d]), std::sqrt(background.partvariance[d]), faces.share[d],
                      background.share[d]);
        out += line;
    }
    return out;
}

void neutralise(Stump& row)
{
    // A row with a thresh of 0, or one whose two votes are equal, ends up with -1 above and +1
    // below.
    const bool positiveabove = row.thresh != 0 && row.above > row.below;
    row.above = positiveabove ? 1 : -1;
    row.below = -row.above;
}

// share is clamped to [0, 1], and the count is rounded with lround. Example: 7 candidates at share
// 0.3 give 2.1, which rounds to 2. A fixed vector shorter than rows leaves the rows past its end
// free to be chosen.
std::vector<int> weakestrows(const std::vector<Stump>& rows, const std::vector<char>& fixed, int dlevel,
                             double share)
{
    std::vector<int> candidates;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        if (rows[i].dlevel == dlevel && !(i < static_cast<int>(fixed.size()) && fixed[i]))
            candidates.push_back(i);
    // The votes are widened to long long before they are subtracted.
    auto spread = [&](int i) { return std::llabs(static_cast<long long>(rows[i].above) - rows[i].below); };
    // The stable sort breaks ties in spread by lower row index.
    std::stable_sort(candidates.begin(), candidates.end(), [&](int a, int b) { return spread(a) < spread(b); });
    const size_t k = static_cast<size_t>(std::lround(std::max(0.0, std::min(1.0, share)) * candidates.size()));
    candidates.resize(k);
    // The chosen rows are returned in index order, not in order of spread.
    std::sort(candidates.begin(), candidates.end());
    return candidates;
}
