// The boosting rounds: thresholds as the stump test sees them, votes by the
// stated rule, and the search finding what is planted in made-up windows.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "tools/train/booster.h"
#include "tools/train/featureset.h"
#include "tools/train/rng.h"
#include "tools/train/smokeprofile.h"

TEST(Booster, CriticalThreshSplitsTheStumpTest)
{
    Random rng(5);
    for (int i = 0; i < 20000; ++i) {
        const int v = rng.below(2041) - 1020;
        const int norm = i % 50 == 0 ? 0 : 1 + rng.below(16319);
        const int c = criticalthresh(v, norm);
        if (norm == 0) {
            EXPECT_EQ(c, v > 0 ? INT_MAX : INT_MIN);
            continue;
        }
        // Near the critical value, and at the ends of every stage's range.
        for (int t : {c - 1, c, c + 1, -39197, 48706}) {
            if (static_cast<long long>(t) * norm > INT_MAX || static_cast<long long>(t) * norm < INT_MIN)
                continue;
            ASSERT_EQ(stumpholds(v, norm, t), t <= c) << "v " << v << " norm " << norm << " thresh " << t;
        }
    }
}

TEST(Booster, VotesFollowTheRule)
{
    const StageProfile p = smokeprofile();  // above -110000 .. 80000, below -110000 .. 55000
    const double e = 1e-6;
    const struct {
        int thresh;
        double wpa, wna;  // the other bin holds 0.5 minus these
        int above, below;
    } cases[] = {
        {100, 0.4, 0.1, static_cast<int>(std::floor(32768 * std::log((0.4 + e) / (0.1 + e)) + 0.5)),
         static_cast<int>(std::floor(32768 * std::log((0.1 + e) / (0.4 + e)) + 0.5))},
        {100, 0.5, 0.0, 80000, -110000},      // clamped to the ranges
        {100, 0.0, 0.5, -110000, 55000},
        {100, 0.25, 0.25, 1, -1},             // both round to 0
        {0, 0.25, 0.25, -1, 1},               // thresh 0 votes negative above
        {100, 0.25 + 1e-6, 0.25, 1, -1},      // rounds to 0 on both sides
    };
    for (const auto& c : cases) {
        int above = 0, below = 0;
        stumpvotes(p, c.thresh, c.wpa, c.wna, 0.5 - c.wpa, 0.5 - c.wna, e, above, below);
        EXPECT_EQ(above, c.above) << c.wpa << " " << c.wna;
        EXPECT_EQ(below, c.below) << c.wpa << " " << c.wna;
    }
}

TEST(Booster, VotesKeepWithinTheirShareOfABoundOnTheVoteSums)
{
    StageProfile p = smokeprofile();
    const double e = 1e-6;
    for (BoundRule rule : {BoundRule::largerabs, BoundRule::weightsums}) {
        p.boundrule = rule;
        p.bound = 100LL * p.nrows;  // a share of 90 per row
        int above = 0, below = 0;
        stumpvotes(p, 100, 0.5, 0.0, 0.0, 0.5, e, above, below);
        EXPECT_EQ(above, 90);
        EXPECT_EQ(below, -90);
    }
    p.boundrule = BoundRule::scoremagnitude;  // bounds the score, not each vote
    int above = 0, below = 0;
    stumpvotes(p, 100, 0.5, 0.0, 0.0, 0.5, e, above, below);
    EXPECT_EQ(above, 80000);
}

namespace {

// Windows of noise; at one position the positives are larger.
void plant(TrainingMatrix& m, int feature, int npos, int nneg, uint64_t seed)
{
    Random rng(seed);
    m.n = npos + nneg;
    m.npos = npos;
    m.norm.assign(m.n, 0);
    m.values.assign(static_cast<size_t>(featurecount) * m.n, 0);
    for (int i = 0; i < m.n; ++i) {
        m.norm[i] = 3000 + rng.below(4000);
        for (int f = 0; f < featurecount; ++f)
            m.values[static_cast<size_t>(f) * m.n + i] = static_cast<short>(rng.below(201) - 100);
        if (i < npos)
            m.values[static_cast<size_t>(feature) * m.n + i] += 150;
    }
}

// Boosts on a fresh shape of the profile, with progress lines off.
void runboost(const StageProfile& p, const TrainingMatrix& m, BoostOptions o, BoostResult& r,
              const std::vector<Stump>& previous = {})
{
    StageShape shape;
    std::string error;
    ASSERT_TRUE(shape.init(p, error)) << error;
    o.report = 0;
    ASSERT_TRUE(boost(p, shape, m, o, previous, r, error, nullptr)) << error;
}

// The exponential loss at the best common offset of the scores (up to a
// square), which the balanced votes leave free.
double loss(const TrainingMatrix& m, const BoostResult& r)
{
    double sp = 0, sn = 0;
    for (int i = 0; i < m.n; ++i)
        (i < m.npos ? sp : sn) += std::exp((i < m.npos ? -r.score[i] : r.score[i]) / 65536.0);
    return sp * sn;
}

// The sum of the votes that rows give window i of m.
int votesum(const TrainingMatrix& m, const std::vector<Stump>& rows, int i)
{
    int sum = 0;
    for (const Stump& s : rows)
        sum += stumpholds(m.value(featureindex(s.dlevel, s.dy, s.dx), i), m.norm[i], s.thresh) ? s.above : s.below;
    return sum;
}

}  // namespace

TEST(Booster, FindsThePlantedPositionAndKeepsTheShape)
{
    StageProfile p = smokeprofile();
    p.pinned.clear();
    TrainingMatrix m;
    const int planted = featureindex(2, 1, -3);
    plant(m, planted, 300, 300, 11);
    BoostResult r;
    ASSERT_NO_FATAL_FAILURE(runboost(p, m, BoostOptions(), r));
    ASSERT_EQ(static_cast<int>(r.chosen.size()), p.nrows);
    const Stump& first = r.chosen[0];
    EXPECT_EQ(featureindex(first.dlevel, first.dy, first.dx), planted);
    EXPECT_GT(first.above, 0);
    EXPECT_LT(first.below, 0);
    EXPECT_LT(r.z[0], 0.8);
    int perdlevel[10] = {};
    for (const Stump& s : r.chosen) {
        ++perdlevel[s.dlevel];
        EXPECT_TRUE(s.above > 0 ? s.below < 0 : s.below > 0);
        EXPECT_NE(s.above, 0);
        EXPECT_GE(s.thresh, p.threshmin);
        EXPECT_LE(s.thresh, p.threshmax);
        if (s.thresh == 0) {
            EXPECT_LT(s.above, 0);
        }
    }
    for (int d = 0; d < 10; ++d)
        EXPECT_EQ(perdlevel[d], p.perdlevel[d]) << "dlevel " << d;
    // The scores are the sums of the votes; positives end up above negatives.
    double pos = 0, neg = 0;
    for (int i = 0; i < m.n; ++i)
        (i < m.npos ? pos : neg) += r.score[i];
    EXPECT_GT(pos / m.npos, neg / (m.n - m.npos));
}

TEST(Booster, RefittingLowersTheLossAndKeepsTheRows)
{
    StageProfile p = smokeprofile();
    p.pinned.clear();
    TrainingMatrix m;
    plant(m, featureindex(2, 1, -3), 300, 300, 14);
    const auto run = [&](int refit, BoostResult& r) {
        BoostOptions o;
        o.refit = refit;
        runboost(p, m, o, r);
    };
    BoostResult plain, refitted;
    run(0, plain);
    run(2, refitted);
    EXPECT_LT(loss(m, refitted), loss(m, plain));
    ASSERT_EQ(refitted.chosen.size(), plain.chosen.size());
    for (size_t k = 0; k < plain.chosen.size(); ++k) {
        const Stump &a = plain.chosen[k], &b = refitted.chosen[k];
        EXPECT_EQ(featureindex(a.dlevel, a.dy, a.dx), featureindex(b.dlevel, b.dy, b.dx));
        EXPECT_EQ(a.thresh, b.thresh);
        EXPECT_TRUE(b.above > 0 ? b.below < 0 : b.below > 0);
        EXPECT_GE(b.above, p.abovemin);
        EXPECT_LE(b.above, p.abovemax);
        EXPECT_GE(b.below, p.belowmin);
        EXPECT_LE(b.below, p.belowmax);
    }
    // The scores stay the sums of the refitted votes.
    for (int i = 0; i < m.n; ++i)
        ASSERT_EQ(refitted.score[i], votesum(m, refitted.chosen, i)) << i;
}

TEST(Booster, BackfittingLowersTheLossWithinTheShape)
{
    StageProfile p = smokeprofile();
    TrainingMatrix m;
    plant(m, featureindex(2, 1, -3), 300, 300, 14);
    BoostResult plain, backfitted;
    BoostOptions o;
    runboost(p, m, o, plain);
    o.backfit = 2;
    runboost(p, m, o, backfitted);
    EXPECT_LT(loss(m, backfitted), loss(m, plain));
    // The same quotas per dlevel; the pinned rows stay outside the chosen ones.
    ASSERT_EQ(backfitted.chosen.size(), plain.chosen.size());
    int perdlevel[10] = {};
    for (const Stump& s : backfitted.chosen) {
        ++perdlevel[s.dlevel];
        EXPECT_TRUE(s.above > 0 ? s.below < 0 : s.below > 0);
        if (s.thresh == 0) {
            EXPECT_LT(s.above, 0);
        }
    }
    for (const Stump& s : backfitted.pinned)
        ++perdlevel[s.dlevel];
    for (int d = 0; d < 10; ++d)
        EXPECT_EQ(perdlevel[d], p.perdlevel[d]) << "dlevel " << d;
    // The scores are the sums of every row's vote.
    for (int i = 0; i < m.n; ++i)
        ASSERT_EQ(backfitted.score[i], votesum(m, backfitted.pinned, i) + votesum(m, backfitted.chosen, i)) << i;
}

TEST(Booster, PhotoBalanceCapsTheWeightOfEachNegativePhoto)
{
    // Negatives: five windows of photo 7, two of photo 3, one of face 7's
    // parts (another source, so another item); two positives.
    WindowSet neg;
    const short zeros[featurecount] = {};
    for (auto [source, item] : {std::pair{2, 7}, {2, 3}, {2, 7}, {2, 7}, {5, 7}, {2, 3}, {2, 7}, {2, 7}})
        neg.add({source, item, 0, 0, 0, 0, 0}, 1000, zeros);
    const std::vector<int> rows = {0, 1, 2, 3, 4, 5, 6, 7};
    TrainingMatrix m;
    m.n = 10;
    m.npos = 2;
    balancephotos(m, neg, rows, 2);
    const double expected[] = {1, 1, 0.4, 1, 0.4, 0.4, 1, 1, 0.4, 0.4};
    ASSERT_EQ(m.prior.size(), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_DOUBLE_EQ(m.weight(i), expected[i]) << i;
}

TEST(Booster, LossWeightsFollowTheMargin)
{
    const double e = std::exp(1.0);
    const struct {
        int score;
        bool positive;
        double exponential, logistic;
    } cases[] = {
        {0, true, 1.0, 0.5},
        {0, false, 1.0, 0.5},
        {65536, true, 1 / e, 1 / (1 + e * e)},       // a positive scored right
        {65536, false, e, 1 / (1 + 1 / (e * e))},    // a negative scored wrong
        {-65536, true, e, 1 / (1 + 1 / (e * e))},
        {-20 * 65536, true, std::exp(20.0), 1 / (1 + std::exp(-40.0))},  // far off: bounded by 1
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(lossweight(false, c.score, c.positive), c.exponential, 1e-9 * c.exponential) << c.score;
        EXPECT_NEAR(lossweight(true, c.score, c.positive), c.logistic, 1e-12) << c.score;
    }
}

TEST(Booster, LogisticLossSearchesAndRefitsOnItsOwnWeights)
{
    StageProfile p = smokeprofile();
    p.pinned.clear();
    TrainingMatrix m;
    const int planted = featureindex(2, 1, -3);
    plant(m, planted, 300, 300, 15);
    const auto run = [&](bool logistic, int refit, BoostResult& r) {
        BoostOptions o;
        o.refit = refit;
        o.logistic = logistic;
        runboost(p, m, o, r);
    };
    BoostResult exponential, logistic, refitted;
    run(false, 0, exponential);
    run(true, 0, logistic);
    run(true, 1, refitted);
    ASSERT_EQ(logistic.chosen.size(), exponential.chosen.size());
    const Stump& first = logistic.chosen[0];
    EXPECT_EQ(featureindex(first.dlevel, first.dy, first.dx), planted);
    // The first row sees equal weights under either loss; the later ones
    // follow each loss's own weights.
    EXPECT_EQ(first.thresh, exponential.chosen[0].thresh);
    bool differs = false;
    for (size_t k = 1; k < logistic.chosen.size(); ++k) {
        const Stump &a = logistic.chosen[k], &b = exponential.chosen[k];
        differs |= a.dlevel != b.dlevel || a.dy != b.dy || a.dx != b.dx || a.thresh != b.thresh ||
                   a.above != b.above || a.below != b.below;
    }
    EXPECT_TRUE(differs);
    // The refitted scores stay the sums of the votes, positives above negatives.
    double pos = 0, neg = 0;
    for (int i = 0; i < m.n; ++i) {
        int sum = votesum(m, refitted.chosen, i);
        ASSERT_EQ(refitted.score[i], sum) << i;
        (i < m.npos ? pos : neg) += sum;
    }
    EXPECT_GT(pos / m.npos, neg / (m.n - m.npos));
}

TEST(Booster, ThreshZeroNeverVotesPositiveAbove)
{
    // Positives have a positive value where the negatives have 0: the split at
    // thresh 0 would vote positive above, so another thresh must take it.
    StageProfile p = smokeprofile();
    p.pinned.clear();
    TrainingMatrix m;
    const int f = featureindex(0, 0, 0);
    plant(m, f, 200, 200, 12);
    for (int i = 0; i < m.n; ++i)
        m.values[static_cast<size_t>(f) * m.n + i] = i < m.npos ? 1 : 0;
    BoostResult r;
    ASSERT_NO_FATAL_FAILURE(runboost(p, m, BoostOptions(), r));
    bool found = false;
    for (const Stump& s : r.chosen) {
        if (s.thresh == 0) {
            EXPECT_LT(s.above, 0);
        }
        if (s.dlevel == 0 && s.dy == 0 && s.dx == 0) {
            found = true;
            EXPECT_GT(s.above, 0);
            EXPECT_NE(s.thresh, 0);
            // The test still separates 1 from 0 for every norm of the windows.
            for (int i = 0; i < m.n; ++i)
                EXPECT_EQ(stumpholds(m.values[static_cast<size_t>(f) * m.n + i], m.norm[i], s.thresh), i < m.npos);
        }
    }
    EXPECT_TRUE(found);
}

#ifdef _OPENMP
#include <omp.h>
#endif

TEST(Booster, SameRowsWhateverTheThreadCount)
{
#ifndef _OPENMP
    GTEST_SKIP() << "built without OpenMP";
#else
    const StageProfile p = smokeprofile();
    TrainingMatrix m;
    plant(m, featureindex(1, -2, 3), 250, 250, 13);
    std::vector<Stump> first;
    const int before = omp_get_max_threads();
    for (int threads : {1, 3, 8}) {
        omp_set_num_threads(threads);
        BoostOptions o;
        o.refit = 1;  // the search, then a refitting pass
        BoostResult r;
        ASSERT_NO_FATAL_FAILURE(runboost(p, m, o, r));
        if (first.empty()) {
            first = r.chosen;
            continue;
        }
        ASSERT_EQ(r.chosen.size(), first.size());
        for (size_t i = 0; i < first.size(); ++i) {
            EXPECT_EQ(r.chosen[i].dlevel, first[i].dlevel) << "row " << i << ", " << threads << " threads";
            EXPECT_EQ(r.chosen[i].dy, first[i].dy);
            EXPECT_EQ(r.chosen[i].dx, first[i].dx);
            EXPECT_EQ(r.chosen[i].thresh, first[i].thresh);
            EXPECT_EQ(r.chosen[i].above, first[i].above);
            EXPECT_EQ(r.chosen[i].below, first[i].below);
        }
    }
    omp_set_num_threads(before);
#endif
}

TEST(Booster, CarriesThePreviousRowsThatSeparateAndBoostsOnFromThem)
{
    StageProfile p = smokeprofile();
    p.pinned.clear();
    TrainingMatrix m;
    const int planted = featureindex(2, 1, -3);
    plant(m, planted, 300, 300, 11);
    // The previous stage: the planted position voting for faces, and a row
    // on it that votes the wrong way round.
    const std::vector<Stump> previous = {{2, 1, -3, 1, 30000, -30000}, {2, 1, -3, 1, -20000, 20000}};
    BoostOptions o;
    double fresh = 0;  // Z of the first round without carrying
    for (double carry : {0.0, 0.5}) {
        o.carry = carry;
        BoostResult r;
        ASSERT_NO_FATAL_FAILURE(runboost(p, m, o, r, previous));
        ASSERT_EQ(static_cast<int>(r.chosen.size()), p.nrows);
        if (carry == 0) {
            EXPECT_EQ(r.carried, 0);
            fresh = r.z[0];
            continue;
        }
        // Only the separating row comes over, unchanged and first; the
        // search then finds less left to explain.
        ASSERT_EQ(r.carried, 1);
        EXPECT_EQ(r.chosen[0].thresh, 1);
        EXPECT_EQ(r.chosen[0].above, 30000);
        EXPECT_EQ(r.chosen[0].below, -30000);
        EXPECT_GT(r.z[1], fresh + 0.05);
    }
}

TEST(Booster, NeutralRowsAreTheLastOfTheirDlevelAndStayThroughBackfitAndRefit)
{
    StageProfile p = smokeprofile();
    p.pinned.clear();
    TrainingMatrix m;
    plant(m, featureindex(2, 1, -3), 300, 300, 17);
    BoostOptions o;
    o.backfit = 1;
    o.refit = 1;
    BoostResult plain, neutral;
    runboost(p, m, o, plain);
    const int dlevel = 0;
    o.neutrallevel = dlevel;
    o.neutralshare = 0.5;
    runboost(p, m, o, neutral);
    std::vector<const Stump*> ofdlevel;
    for (const Stump& s : neutral.chosen)
        if (s.dlevel == dlevel)
            ofdlevel.push_back(&s);
    ASSERT_EQ(static_cast<int>(ofdlevel.size()), p.perdlevel[dlevel]);
    const size_t k = static_cast<size_t>(std::lround(0.5 * ofdlevel.size()));
    ASSERT_GT(k, 0u);
    for (size_t j = 0; j < ofdlevel.size(); ++j) {
        const Stump& s = *ofdlevel[j];
        if (j >= ofdlevel.size() - k) {
            EXPECT_EQ(std::abs(s.above), 1) << j;
            EXPECT_EQ(s.below, -s.above) << j;
            if (s.thresh == 0) {
                EXPECT_EQ(s.above, -1);
            }
        }
    }
    // The other rows make up for them: more of the loss than the neutral rows
    // alone would leave, and the scores stay the sums of the votes.
    EXPECT_NE(loss(m, neutral), loss(m, plain));
    for (int i = 0; i < m.n; ++i)
        ASSERT_EQ(neutral.score[i], votesum(m, neutral.chosen, i)) << i;
}

TEST(Booster, LevelShrinkScalesOnlyTheFineDlevelsVotes)
{
    StageProfile p = smokeprofile();
    p.pinned.clear();
    TrainingMatrix m;
    plant(m, featureindex(2, 1, -3), 300, 300, 11);
    BoostOptions o;
    BoostResult plain, all, fine, coarse;
    runboost(p, m, o, plain);
    o.shrink = 0.5;
    runboost(p, m, o, all);
    o.shrink = 1.0;
    o.levelshrink = 0.5;
    o.shrinklevels = 3;  // dlevels 0 .. 2: the planted row among them
    runboost(p, m, o, fine);
    o.shrinklevels = 2;
    runboost(p, m, o, coarse);
    ASSERT_EQ(featureindex(fine.chosen[0].dlevel, fine.chosen[0].dy, fine.chosen[0].dx), featureindex(2, 1, -3));
    EXPECT_EQ(fine.chosen[0].above, all.chosen[0].above);
    EXPECT_EQ(fine.chosen[0].below, all.chosen[0].below);
    EXPECT_NE(all.chosen[0].below, plain.chosen[0].below);
    EXPECT_EQ(coarse.chosen[0].above, plain.chosen[0].above);
    EXPECT_EQ(coarse.chosen[0].below, plain.chosen[0].below);
}
