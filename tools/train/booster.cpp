// The boosting rounds.

#include "booster.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <map>

#include "dlevelparts.h"
#include "featureset.h"

// Copies the chosen windows into a feature-major matrix. Positives come first (windows 0..npos-1),
// then negatives, so value k of window i sits at k * n + i and one feature's values for all
// windows are contiguous. Each iteration writes only its own window's entries, so the loop runs in
// parallel without locks.
TrainingMatrix maketrainingmatrix(const WindowSet& pos, const std::vector<int>& posrows, const WindowSet& neg,
                                  const std::vector<int>& negrows)
{
    TrainingMatrix m;
    m.npos = static_cast<int>(posrows.size());
    m.n = m.npos + static_cast<int>(negrows.size());
    m.values.resize(static_cast<size_t>(featurecount) * m.n);
    m.norm.resize(m.n);
#pragma omp parallel for schedule(static)
    for (int i = 0; i < m.n; ++i) {
        const bool p = i < m.npos;
        const WindowSet& set = p ? pos : neg;
        const int row = p ? posrows[i] : negrows[i - m.npos];
        m.norm[i] = set.norm[row];
        const short* f = set.features(row);
        for (int k = 0; k < featurecount; ++k)
            m.values[static_cast<size_t>(k) * m.n + i] = f[k];
    }
    return m;
}

void balancephotos(TrainingMatrix& m, const WindowSet& neg, const std::vector<int>& negrows, int most)
{
    // Every window starts at prior 1. Negatives are then grouped by (source, item), and each
    // window of a group larger than most gets most / c, so the whole group weighs most. For
    // example, most 4 with 10 windows from one item gives each window 0.4. A negative's slot is
    // npos + k, matching the order maketrainingmatrix uses.
    m.prior.assign(m.n, 1.0);
    std::map<std::pair<int, int>, int> count;
    for (int r : negrows)
        ++count[{neg.info[r].source, neg.info[r].item}];
    for (size_t k = 0; k < negrows.size(); ++k) {
        const WindowInfo& wi = neg.info[negrows[k]];
        const int c = count[{wi.source, wi.item}];
        if (c > most)
            m.prior[m.npos + k] = static_cast<double>(most) / c;
    }
}

// Returns the largest t for which v * 2^19 > norm * t still holds. 64-bit arithmetic keeps the
// product from overflowing. Because C++ division truncates toward zero, a negative quotient with a
// remainder is stepped down to the floor: for v = -1 and norm 2, a = -524289, and a / 2 gives
// -262144 but the floor is -262145. A norm of 0 or less returns INT_MAX when v > 0 and INT_MIN
// otherwise. The result is clamped to the int range.
int criticalthresh(int v, int norm)
{
    if (norm <= 0)
        return v > 0 ? INT_MAX : INT_MIN;
    // v * 2^19 > norm * t  <=>  t <= floor((v * 2^19 - 1) / norm)
    const long long a = static_cast<long long>(v) * 524288 - 1;
    long long q = a / norm;
    if (a % norm != 0 && a < 0)
        --q;
    return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, q)));
}

double lossweight(bool logistic, int score, bool positive)
{
    // Scores are fixed point, with 65536 standing for 1. The margin is positive when the score
    // agrees with the class. Exponential loss gives e^-margin. Logistic loss gives 1 / (1 + e^(2
    // margin)), which never exceeds 1, so badly scored windows cannot dominate. For a positive
    // with score -65536, exponential gives about 2.718 and logistic about 0.88.
    const double margin = (positive ? score : -static_cast<double>(score)) / 65536.0;
    return logistic ? 1.0 / (1.0 + std::exp(2.0 * margin)) : std::exp(-margin);
}

static int roundvote(double wp, double wn, double e, double shrink)
{
    // Computes half the log odds of the two classes' weights on one side of the test. The
    // smoothing e keeps an empty side finite. The result is scaled by shrink and by 65536, limited
    // to ±131072 (±2), and rounded half up. For wp 0.3, wn 0.1, e 0 and shrink 1 this gives 0.5 ln
    // 3 × 65536, a vote of about 35999.
    double x = shrink * 65536.0 * 0.5 * std::log((wp + e) / (wn + e));
    x = std::max(-131072.0, std::min(131072.0, x));
    return static_cast<int>(std::floor(x + 0.5));
}

void holdvotes(const StageProfile& p, int thresh, bool positiveabove, int& above, int& below)
{
    // The steps run in a fixed order: first the share cap, then the profile's ranges, then the
    // zero rule. For example, bound 100000 over 10 rows gives a cap of 9000. The zero rule comes
    // last so that neither vote is left at 0. When both votes are 0, the sign is chosen by
    // positiveabove, except that thresh 0 always gets -1 above and +1 below.
    int a = above, b = below;
    // Where the stage bounds the sum of its votes, no single vote may take
    // more than its share of that bound (with room left for calibration).
    if (p.boundrule != BoundRule::scoremagnitude && p.nrows > 0) {
        const int cap = static_cast<int>(p.bound * 9 / 10 / p.nrows);
        a = std::max(-cap, std::min(cap, a));
        b = std::max(-cap, std::min(cap, b));
    }
    a = std::max(p.abovemin, std::min(p.abovemax, a));
    b = std::max(p.belowmin, std::min(p.belowmax, b));
    // A vote that rounds to 0 takes the sign opposite to the other one; a
    // stump with thresh 0 must vote negative above and positive below.
    if (a == 0 && b == 0) {
        a = thresh == 0 || !positiveabove ? -1 : 1;
        b = -a;
    } else if (a == 0) {
        a = b > 0 ? -1 : 1;
    } else if (b == 0) {
        b = a > 0 ? -1 : 1;
    }
    above = a;
    below = b;
}

void stumpvotes(const StageProfile& p, int thresh, double wpa, double wna, double wpb, double wnb, double e,
                int& above, int& below, double shrink)
{
    // Both votes are rounded from the weights on their own side of the test, then held to the
    // profile. positiveabove (positives weighing at least as much where the test holds) only
    // matters when both votes round to 0.
    above = roundvote(wpa, wna, e, shrink);
    below = roundvote(wpb, wnb, e, shrink);
    holdvotes(p, thresh, wpa >= wna, above, below);
}

namespace {

// Z of a stump whose test holds for weight wpa of the positives and wna of
// the negatives, each class totalling one half.
double stumpz(double wpa, double wna)
{
    // The weight where the test fails is each class's half minus the weight where it holds,
    // floored at 0. Z is 1 when both classes weigh the same on each side, and 0 when each side
    // holds a single class. For wpa 0.4 and wna 0.1: 2(0.2 + 0.2) = 0.8.
    const double wpb = std::max(0.0, 0.5 - wpa), wnb = std::max(0.0, 0.5 - wna);
    return 2 * (std::sqrt(wpa * wna) + std::sqrt(wpb * wnb));
}

struct Candidates {
    int count = 0;
    int thresh[256];
};

struct Best {
    // z starts huge so that any real candidate beats it. feature -1 means nothing was found.
    double z = 1e300;
    int feature = -1;
    int index = -1;  // 1-based candidate index
};

// Per-window weights of the two classes, renormalised to 0.5 each.
void normalise(std::vector<double>& w, int npos)
{
    // Positives occupy [0, npos) and negatives the rest, as in the matrix. Afterwards each class
    // sums to 0.5, which stumpz and every 0.5 - w expression rely on.
    double sp = 0, sn = 0;
    for (int i = 0; i < npos; ++i)
        sp += w[i];
    for (size_t i = npos; i < w.size(); ++i)
        sn += w[i];
    for (int i = 0; i < npos; ++i)
        w[i] *= 0.5 / sp;
    for (size_t i = npos; i < w.size(); ++i)
        w[i] *= 0.5 / sn;
}

}  // namespace

bool boost(const StageProfile& profile, StageShape& shape, const TrainingMatrix& m, const BoostOptions& o,
           const std::vector<Stump>& previous, BoostResult& out, std::string& error, FILE* log)
{
    const auto started = std::chrono::steady_clock::now();
    out = BoostResult();
    const int n = m.n, npos = m.npos;
    // Z and the votes compare the two classes, so both must be present.
    if (npos == 0 || npos == n) {
        error = "boosting needs positive and negative windows";
        return false;
    }
    // K is kept within 1..255 so that bin numbers fit in an unsigned char. The smoothing is spread
    // per window.
    const int K = std::max(1, std::min(255, o.candidates));
    const double e = o.smoothing / n;
    const int tmin = profile.threshmin, tmax = profile.threshmax;

    // Candidate thresholds at quantiles of each position's critical values,
    // and each window's bin: how many candidates its test holds for.
    std::vector<Candidates> cands(featurecount);
    std::vector<unsigned char> bins(static_cast<size_t>(featurecount) * n);
#pragma omp parallel
    {
        // Scratch buffers are allocated once per thread, not once per feature.
        std::vector<int> crit(n), sorted(n);
#pragma omp for schedule(dynamic, 8)
        for (int f = 0; f < featurecount; ++f) {
            // A position the shape cannot use keeps count 0 and all-zero bins, so bestrow never
            // opens it.
            if (!shape.usable[f])
                continue;
            for (int i = 0; i < n; ++i) {
                const int c = criticalthresh(m.value(f, i), m.norm[i]);
                crit[i] = c;
                // Clamping into [tmin - 1, tmax] keeps far-out critical values from spreading the
                // quantiles. A quantile that lands on tmin - 1 is dropped at the range check.
                sorted[i] = std::max(tmin - 1, std::min(tmax, c));
            }
            std::sort(sorted.begin(), sorted.end());
            std::vector<int> t;
            // Candidate j is the entry at fraction j / K of the sorted values, for j = 1..K-2.
            // With K 4 and n 100, these are entries 25 and 50.
            for (int j = 1; j < K - 1; ++j) {
                const int c = sorted[static_cast<size_t>(j) * n / K];
                if (c >= tmin && c <= tmax)
                    t.push_back(c);
            }
            // thresh 0 tests v > 0 whatever the norm; so does thresh 1 for every
            // norm below 2^19, and it may vote positive above.
            for (int special : {0, 1})
                if (tmin <= special && special <= tmax)
                    t.push_back(special);
            // Sorted and deduplicated: upper_bound and the downward sweep in bestrow both need
            // ascending, distinct thresholds.
            std::sort(t.begin(), t.end());
            t.erase(std::unique(t.begin(), t.end()), t.end());
            Candidates& cf = cands[f];
            cf.count = static_cast<int>(t.size());
            std::copy(t.begin(), t.end(), cf.thresh);
            unsigned char* b = bins.data() + static_cast<size_t>(f) * n;
            // A window's bin is the number of candidates at or below its critical value, so the
            // test holds at candidate j (1-based) exactly when bin >= j. With candidates {-5, 0,
            // 1} and critical value 0, the bin is 2: the test holds at -5 and 0.
            for (int i = 0; i < n; ++i)
                b[i] = static_cast<unsigned char>(std::upper_bound(t.begin(), t.end(), crit[i]) - t.begin());
        }
    }

    std::vector<double> w(n);
    // Starting weights come from m.weight, then each class is scaled to one half. Every score
    // starts at 0.
    for (int i = 0; i < n; ++i)
        w[i] = m.weight(i);
    normalise(w, npos);
    out.score.assign(n, 0);

    // Applies a row: scores, weights, class totals.
    auto apply = [&](int f, int thresh, int above, int below) {
        // With exponential loss, multiplying a positive's weight by e^-vote (a negative's by
        // e^vote) keeps w proportional to e^-margin without going back to the score. Logistic
        // weights have no such product form, so they are recomputed from the running score.
        const double fa = std::exp(-above / 65536.0), fb = std::exp(-below / 65536.0);
        for (int i = 0; i < n; ++i) {
            const bool holds = stumpholds(m.value(f, i), m.norm[i], thresh);
            const int vote = holds ? above : below;
            out.score[i] += vote;
            if (o.logistic) {
                w[i] = m.weight(i) * lossweight(true, out.score[i], i < npos);
            } else {
                const double factor = holds ? fa : fb;
                w[i] *= i < npos ? factor : 1.0 / factor;
            }
        }
        normalise(w, npos);
    };
    // Bin weights of a stump at (f, thresh).
    auto binweights = [&](int f, int thresh, double& wpa, double& wna) {
        // Makes a full pass, so it works at any thresh, including a fixed pinned one, where the
        // bin histograms only cover the candidates.
        wpa = wna = 0;
        for (int i = 0; i < n; ++i)
            if (stumpholds(m.value(f, i), m.norm[i], thresh))
                (i < npos ? wpa : wna) += w[i];
    };

    // Pinned rows: fixed ones count from the start; open fields are chosen at
    // their position before the free search begins.
    out.pinned.resize(profile.pinned.size());
    // Pinned rows are placed in profile order. Each one is applied before the next, so later
    // pinned rows, the carried rows and the free search all see weights already shaped by them.
    for (int k = 0; k < static_cast<int>(profile.pinned.size()); ++k) {
        const PinnedRow& r = profile.pinned[k];
        const int f = shape.pinnedfeature[k];
        int thresh = r.thresh;
        // An open thresh is chosen among this position's candidates by least Z. Thresh 0 is
        // skipped when positives outweigh negatives above. If no candidate qualifies, thresh 0 is
        // used.
        if (thresh == anyvalue) {
            // The best admissible candidate at this position.
            Best best;
            for (int j = 1; j <= cands[f].count; ++j) {
                double wpa, wna;
                binweights(f, cands[f].thresh[j - 1], wpa, wna);
                if (cands[f].thresh[j - 1] == 0 && wpa > wna)
                    continue;
                const double z = 2 * (std::sqrt(wpa * wna) + std::sqrt((0.5 - wpa) * (0.5 - wna)));
                if (z < best.z) {
                    best.z = z;
                    best.index = j;
                }
            }
            thresh = best.index > 0 ? cands[f].thresh[best.index - 1] : 0;
        }
        double wpa, wna;
        binweights(f, thresh, wpa, wna);
        int above, below;
        stumpvotes(profile, thresh, wpa, wna, 0.5 - wpa, 0.5 - wna, e, above, below);
        if (thresh == 0 && r.above == anyvalue && r.below == anyvalue && above > 0) {
            // A thresh-0 stump votes negative above; this one tells little.
            above = -1;
            below = 1;
        }
        // Votes fixed by the profile replace the computed ones after holdvotes has run.
        if (r.above != anyvalue)
            above = r.above;
        if (r.below != anyvalue)
            below = r.below;
        out.pinned[k] = {r.dlevel, r.dy, r.dx, thresh, above, below};
        apply(f, thresh, above, below);
    }

    // Rows of the previous stage, those that separate the classes best first:
    // the mean vote on the positives minus the mean vote on the negatives.
    if (o.carry > 0 && !previous.empty()) {
        struct Carry {
            double separation;
            int index, feature;
        };
        // Each previous row is scored by its unweighted mean vote on this stage's positives minus
        // its mean vote on the negatives. Rows whose position has no feature index here, or whose
        // thresh is outside the profile's range, are left out.
        std::vector<Carry> order;
        for (int r = 0; r < static_cast<int>(previous.size()); ++r) {
            const Stump& s = previous[r];
            const int f = featureindex(s.dlevel, s.dy, s.dx);
            if (f < 0 || s.thresh < tmin || s.thresh > tmax)
                continue;
            double sp = 0, sn = 0;
            for (int i = 0; i < n; ++i) {
                const int vote = stumpholds(m.value(f, i), m.norm[i], s.thresh) ? s.above : s.below;
                (i < npos ? sp : sn) += vote;
            }
            order.push_back({sp / npos - sn / (n - npos), r, f});
        }
        // stable_sort keeps rows with equal separation in their previous order.
        std::stable_sort(order.begin(), order.end(),
                         [](const Carry& a, const Carry& b) { return a.separation > b.separation; });
        // At most the rows left in the shape, and at most the share o.carry of the profile's rows
        // (truncated). For example, 0.25 of 40 rows allows 10.
        const int most = std::min(shape.remaining(), static_cast<int>(o.carry * profile.nrows));
        for (const Carry& c : order) {
            // The list is sorted downward, so the first row with separation 0 or less ends the
            // carry.
            if (out.carried >= most || c.separation <= 0)
                break;
            if (!shape.admissible(c.feature))
                continue;
            Stump s = previous[c.index];
            // The carried votes are held to this stage's profile. positiveabove comes from the
            // stump's own votes.
            holdvotes(profile, s.thresh, s.above > s.below, s.above, s.below);
            out.chosen.push_back(s);
            // Carried rows get Z 0 so that out.z stays aligned with out.chosen. They sit at the
            // front of chosen, before out.carried, so backfitting and refitting never change them.
            out.z.push_back(0);
            ++out.carried;
            shape.add(c.feature);
            apply(c.feature, s.thresh, s.above, s.below);
        }
    }

    std::vector<Best> perfeature(featurecount);
    std::vector<char> open(featurecount);
    // The admissible (position, thresh) of least Z under the current weights.
    auto bestrow = [&] {
        // open is filled before the parallel loop, so the threads only read it.
        for (int f = 0; f < featurecount; ++f)
            open[f] = shape.admissible(f) && cands[f].count > 0;
#pragma omp parallel for schedule(dynamic, 4)
        for (int f = 0; f < featurecount; ++f) {
            Best& best = perfeature[f];
            best = Best();
            if (!open[f])
                continue;
            // Per-class histograms of the current weights by bin.
            double hp[256] = {}, hn[256] = {};
            const unsigned char* b = bins.data() + static_cast<size_t>(f) * n;
            for (int i = 0; i < npos; ++i)
                hp[b[i]] += w[i];
            for (int i = npos; i < n; ++i)
                hn[b[i]] += w[i];
            const Candidates& c = cands[f];
            // Weight for which the test holds at candidate j: bins j and up.
            double wpa = 0, wna = 0;
            // Sweeping j downward adds up bins j..count, which is the weight for which the test
            // holds at candidate j. All candidates of a position are therefore scored in one pass.
            // Because the comparison is <=, an equal Z at a lower j replaces the earlier one, so
            // ties go to the lowest thresh.
            for (int j = c.count; j >= 1; --j) {
                wpa += hp[j];
                wna += hn[j];
                if (c.thresh[j - 1] == 0 && wpa > wna)
                    continue;
                const double z = stumpz(wpa, wna);
                if (z <= best.z) {
                    best.z = z;
                    best.feature = f;
                    best.index = j;
                }
            }
        }
        Best best;
        // A strict < keeps the lowest feature index on ties, so the result does not depend on how
        // the threads were scheduled.
        for (int f = 0; f < featurecount; ++f)
            if (perfeature[f].feature >= 0 && perfeature[f].z < best.z)
                best = perfeature[f];
        return best;
    };

    // The number of rounds is fixed by what the pinned and carried rows left in the shape.
    const int rounds = shape.remaining();
    for (int round = 0; round < rounds; ++round) {
        const Best best = bestrow();
        if (best.feature < 0) {
            error = "round " + std::to_string(round + 1) + ": no admissible position is left";
            return false;
        }
        const int f = best.feature;
        const int thresh = cands[f].thresh[best.index - 1];
        double wpa, wna;
        // The weights are recomputed by a full pass at the chosen thresh rather than taken from
        // the histograms.
        binweights(f, thresh, wpa, wna);
        int above, below;
        const FeaturePosition& pos = featureposition(f);
        stumpvotes(profile, thresh, wpa, wna, 0.5 - wpa, 0.5 - wna, e, above, below, rowshrink(o, pos.dlevel));
        out.chosen.push_back({pos.dlevel, pos.dy, pos.dx, thresh, above, below});
        out.z.push_back(best.z);
        shape.add(f);
        apply(f, thresh, above, below);
        // Logs progress every o.report rounds and at the last round.
        if (log && o.report > 0 && ((round + 1) % o.report == 0 || round + 1 == rounds)) {
            const double secs =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            std::fprintf(log, "  round %d/%d  Z %.4f  (%d, %d, %d, %d, %d, %d)  %.0f s\n", round + 1, rounds,
                         best.z, pos.dlevel, pos.dy, pos.dx, thresh, above, below, secs);
            std::fflush(log);
        }
    }
    // How evenly the last round spread its weight: (sum w)^2 / (count x sum w^2)
    // per class, 1 when every window weighs the same.
    if (log) {
        // Each class's spread is 1 when all its windows weigh the same. It is 0.5 when half of
        // them weigh 0 and the rest weigh the same.
        double sp = 0, sp2 = 0, sn = 0, sn2 = 0;
        for (int i = 0; i < n; ++i) {
            (i < npos ? sp : sn) += w[i];
            (i < npos ? sp2 : sn2) += w[i] * w[i];
        }
        std::fprintf(log, "  weight spread after the search: positives %.4f, negatives %.4f\n",
                     sp * sp / (npos * sp2), sn * sn / ((n - npos) * sn2));
    }
    // The exponential loss of the scores at their best common offset (a
    // common offset does not change a stage's decisions, and the balanced
    // votes drift by one), each class weighted one half.
    auto loss = [&] {
        // With class means a and b of e^-margin, the loss 0.5(a e^-c + b e^c) is least over
        // offsets c at sqrt(a b). For a 0.8 and b 0.5 that is about 0.632.
        double sp = 0, sn = 0;
        for (int i = 0; i < n; ++i)
            (i < npos ? sp : sn) += std::exp((i < npos ? -out.score[i] : out.score[i]) / 65536.0);
        return std::sqrt(sp / npos * sn / (n - npos));
    };
    // The last searched rows of one dlevel made near-neutral.
    std::vector<char> neutral(out.chosen.size(), 0);
    if (o.neutrallevel >= 0) {
        std::vector<size_t> ofdlevel;
        // Only searched rows count, those after the carried ones, kept in the order they were
        // chosen.
        for (size_t r = out.carried; r < out.chosen.size(); ++r)
            if (out.chosen[r].dlevel == o.neutrallevel)
                ofdlevel.push_back(r);
        // k is the clamped share times the count, rounded. For 0.3 of 7 rows, lround(2.1) = 2, so
        // the last two rows are made neutral. With no rows, k is 0 and the loop below does not
        // run.
        const size_t k = static_cast<size_t>(
            std::lround(std::max(0.0, std::min(1.0, o.neutralshare)) * static_cast<double>(ofdlevel.size())));
        for (size_t j = ofdlevel.size() - k; j < ofdlevel.size(); ++j) {
            Stump& s = out.chosen[ofdlevel[j]];
            Stump t = s;
            neutralise(t);
            const int f = featureindex(s.dlevel, s.dy, s.dx);
#pragma omp parallel for schedule(static)
            // Each score gets the difference between the neutral votes and the old ones, so
            // out.score stays the sum of the current rows' votes without a full recomputation.
            for (int i = 0; i < n; ++i)
                out.score[i] += stumpholds(m.value(f, i), m.norm[i], s.thresh) ? t.above - s.above : t.below - s.below;
            s = t;
            // Marked so that backfitting and refitting leave this row as it is.
            neutral[ofdlevel[j]] = 1;
        }
        if (log)
            std::fprintf(log, "  %d of the %d searched rows of dlevel %d made neutral\n", static_cast<int>(k),
                         static_cast<int>(ofdlevel.size()), o.neutrallevel);
    }
    // Backfitting: each searched row in turn is taken out and chosen again
    // under the weights the other rows leave.
    for (int pass = 0; pass < o.backfit; ++pass) {
        int replaced = 0;
        std::vector<char> was(n);
        // Rows are revisited in the order they were chosen. Each replacement updates the scores
        // before the next row is taken out.
        for (size_t r = out.carried; r < out.chosen.size(); ++r) {
            if (neutral[r])
                continue;
            const Stump old = out.chosen[r];
            const int f = featureindex(old.dlevel, old.dy, old.dx);
#pragma omp parallel for schedule(static)
            // Weights are rebuilt from each score with this row's vote taken out, using the same
            // loss as the search. The row is thus judged only against what the other rows leave.
            for (int i = 0; i < n; ++i) {
                was[i] = stumpholds(m.value(f, i), m.norm[i], old.thresh);
                w[i] = m.weight(i) *
                       lossweight(o.logistic, out.score[i] - (was[i] ? old.above : old.below), i < npos);
            }
            normalise(w, npos);
            double wpa, wna;
            binweights(f, old.thresh, wpa, wna);
            // The old row's Z under those weights. A new row replaces it only if its Z is lower by
            // more than 1e-12, so ties keep the old row.
            const double zold = stumpz(wpa, wna);
            // Taking the position out lets bestrow offer it again, possibly at another thresh. The
            // row chosen is added back at shape.add.
            shape.remove(f);
            const Best best = bestrow();
            int nf = f, thresh = old.thresh;
            if (best.feature >= 0 && best.z < zold - 1e-12) {
                nf = best.feature;
                thresh = cands[nf].thresh[best.index - 1];
                if (nf != f || thresh != old.thresh)
                    ++replaced;
            }
            // Votes are recomputed even when the row is kept, so they follow the new weights.
            binweights(nf, thresh, wpa, wna);
            int above, below;
            stumpvotes(profile, thresh, wpa, wna, 0.5 - wpa, 0.5 - wna, e, above, below,
                       rowshrink(o, featureposition(nf).dlevel));
#pragma omp parallel for schedule(static)
            // Each score swaps the old row's vote, taken from was, for the new row's vote.
            for (int i = 0; i < n; ++i)
                out.score[i] += (stumpholds(m.value(nf, i), m.norm[i], thresh) ? above : below) -
                                (was[i] ? old.above : old.below);
            shape.add(nf);
            const FeaturePosition& pos = featureposition(nf);
            out.chosen[r] = {pos.dlevel, pos.dy, pos.dx, thresh, above, below};
        }
        if (log) {
            std::fprintf(log, "  backfit pass %d: %d rows chosen anew, exponential loss %.6f\n", pass + 1, replaced,
                         loss());
            std::fflush(log);
        }
    }
    if (log && o.refit > 0)
        std::fprintf(log, "  before refitting: exponential loss %.6f\n", loss());
    // The buffer is only allocated when refitting runs.
    std::vector<char> holds(o.refit > 0 ? n : 0);  // the current row's test on each window
    // Refitting keeps each row's position and thresh and only recomputes its votes from what the
    // other rows leave.
    for (int pass = 0; pass < o.refit; ++pass) {
        for (size_t r = out.carried; r < out.chosen.size(); ++r) {
            if (neutral[r])
                continue;
            Stump& s = out.chosen[r];
            const int f = featureindex(s.dlevel, s.dy, s.dx);
            // Class and bin totals of the weights the other rows leave, summed
            // in fixed blocks so that the votes do not depend on the threads.
            constexpr int blocks = 64;
            // Each block's totals are summed in block order. Per block, t[0] and t[1] are the
            // positives' total and their weight where the test holds; t[2] and t[3] are the same
            // for the negatives.
            double part[blocks][4] = {};
#pragma omp parallel for schedule(static)
            for (int b = 0; b < blocks; ++b) {
                double* t = part[b];
                // Block bounds are computed in 64 bits, since n * b could overflow an int.
                for (int i = static_cast<int>(static_cast<long long>(n) * b / blocks),
                         end = static_cast<int>(static_cast<long long>(n) * (b + 1) / blocks);
                     i < end; ++i) {
                    holds[i] = stumpholds(m.value(f, i), m.norm[i], s.thresh);
                    const int rest = out.score[i] - (holds[i] ? s.above : s.below);
                    const double wi = m.weight(i) * lossweight(o.logistic, rest, i < npos);
                    const int c = i < npos ? 0 : 2;
                    t[c] += wi;
                    t[c + 1] += holds[i] ? wi : 0.0;
                }
            }
            double sp = 0, wpa = 0, sn = 0, wna = 0;
            for (int b = 0; b < blocks; ++b) {
                sp += part[b][0];
                wpa += part[b][1];
                sn += part[b][2];
                wna += part[b][3];
            }
            // Scales the holding weights as if each class summed to one half, as stumpvotes
            // expects.
            wpa *= 0.5 / sp;
            wna *= 0.5 / sn;
            int above, below;
            stumpvotes(profile, s.thresh, wpa, wna, 0.5 - wpa, 0.5 - wna, e, above, below, rowshrink(o, s.dlevel));
            // When the votes are unchanged, the scores need no update.
            if (above == s.above && below == s.below)
                continue;
#pragma omp parallel for schedule(static)
            for (int i = 0; i < n; ++i)
                out.score[i] += holds[i] ? above - s.above : below - s.below;
            s.above = above;
            s.below = below;
        }
        if (log) {
            std::fprintf(log, "  refit pass %d: exponential loss %.6f\n", pass + 1, loss());
            std::fflush(log);
        }
    }
    // Time taken in seconds, measured from the start of the call.
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return true;
}
