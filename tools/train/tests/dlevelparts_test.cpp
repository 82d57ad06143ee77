// The score split by dlevel, and rows made near-neutral.

#include <gtest/gtest.h>

#include "tools/train/dlevelparts.h"
#include "tools/train/featureset.h"
#include "tools/train/rng.h"

namespace {

// Each window gets its index as id, every feature from rng.below(201) - 100, and a norm of 3000 +
// rng.below(4000).
WindowSet randomwindows(int count, uint64_t seed)
{
    Random rng(seed);
    WindowSet set;
    std::vector<short> f(featurecount);
    for (int i = 0; i < count; ++i) {
        for (short& v : f)
            v = static_cast<short>(rng.below(201) - 100);
        set.add(WindowInfo{source_negative, i, 0, 0, 0, 0, 0}, 3000 + rng.below(4000), f.data());
    }
    return set;
}

}  // namespace

TEST(DlevelParts, PartsAddUpToTheScoreAndItsVariance)
{
    // These rows use dlevels 0, 1, 4 and 9, so dlevels 2 and 5 have no rows.
    const std::vector<Stump> rows = {{0, 1, 2, 10, 500, -400},  {0, -3, 0, -20, -300, 700}, {1, 2, 2, 5, 900, -100},
                                     {4, 0, -1, 0, -200, 200},  {9, 1, 1, 30, 60, -800}};
    const WindowSet set = randomwindows(400, 3);
    std::vector<int> idx;
    // Only the even windows are listed, so dlevelparts must score just the given indices: 200 of
    // the 400.
    for (int i = 0; i < set.count(); i += 2)
        idx.push_back(i);
    const DlevelParts parts = dlevelparts(rows, set, idx);
    EXPECT_EQ(parts.windows, 200);
    double meansum = 0, sharesum = 0, mean = 0;
    for (int d = 0; d < dlevelcount; ++d) {
        meansum += parts.partmean[d];
        sharesum += parts.share[d];
    }
    for (int i : idx) {
        int score = 0;
        // The score is rebuilt by hand as the sum of each row's above vote when stumpholds is
        // true, and its below vote otherwise.
        for (const Stump& s : rows)
            score += stumpholds(set.features(i)[featureindex(s.dlevel, s.dy, s.dx)], set.norm[i], s.thresh) ? s.above
                                                                                                           : s.below;
        mean += score;
    }
    // The per-dlevel means must add up to the mean score over the listed windows.
    EXPECT_NEAR(meansum, mean / idx.size(), 1e-6);
    EXPECT_NEAR(parts.mean, mean / idx.size(), 1e-6);
    EXPECT_NEAR(sharesum, 1.0, 1e-9);
    // dlevels without rows have no part.
    EXPECT_EQ(parts.partvariance[2], 0.0);
    EXPECT_EQ(parts.share[5], 0.0);
    // Dlevel 0 has two rows whose decisions vary across the random windows, so its part varies.
    EXPECT_GT(parts.partvariance[0], 0.0);
}

// On dlevel 0 the candidates are rows 0, 1, 3 and 4. Row 2 is on dlevel 1 and row 5 is fixed. The
// share takes that many of the four, so 0.5 takes 2 and 0.75 takes 3, and the result is in
// ascending index order.
TEST(DlevelParts, WeakestRowsOfADlevelAreMadeNeutral)
{
    std::vector<Stump> rows = {{0, 0, 0, 10, 500, -400},  {0, 0, 1, 0, -30, 20},   {1, 0, 0, 5, 9, -1},
                               {0, 1, 0, -20, -300, 700}, {0, 1, 1, 7, 60, -50},   {0, 2, 0, 3, 4, -2}};
    const std::vector<char> fixed = {0, 0, 0, 0, 0, 1};  // the weakest, but its votes are given
    const struct {
        double share;
        std::vector<int> chosen;
    } cases[] = {{0.0, {}}, {0.5, {1, 4}}, {0.75, {0, 1, 4}}, {1.0, {0, 1, 3, 4}}};
    for (const auto& c : cases)
        EXPECT_EQ(weakestrows(rows, fixed, 0, c.share), c.chosen) << c.share;
    for (int i : weakestrows(rows, fixed, 0, 1.0))
        neutralise(rows[i]);
    // neutralise keeps each vote's sign and brings it to magnitude 1, so 500/-400 becomes 1/-1.
    EXPECT_EQ(rows[0].above, 1);
    EXPECT_EQ(rows[0].below, -1);
    EXPECT_EQ(rows[1].above, -1);  // thresh 0: negative above
    EXPECT_EQ(rows[1].below, 1);
    EXPECT_EQ(rows[3].above, -1);
    EXPECT_EQ(rows[3].below, 1);
    // Row 5 is fixed, so it is never chosen and keeps its vote of 4.
    EXPECT_EQ(rows[5].above, 4);
}
