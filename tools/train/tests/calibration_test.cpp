// Calibration onto the cutoff: the chosen level, and shifts that keep every
// decision, sign and range.

#include <gtest/gtest.h>

#include <climits>

#include "tools/train/calibration.h"
#include "tools/train/rng.h"
#include "tools/train/smokeprofile.h"

// keeplevel must pick a level where the scores strictly above it make up at least the share. For
// {5,1,3,2,4} at 0.6, level 2 keeps 3, 4 and 5, which is 3 of 5; level 3 would keep only 2.
TEST(Calibration, KeepLevelKeepsTheShare)
{
    const struct {
        std::vector<int> scores;
        double share;
        int level;
    } cases[] = {
        {{5, 1, 3, 2, 4}, 1.0, 0},    // keeps all: below the lowest
        {{5, 1, 3, 2, 4}, 0.8, 1},    // one may go
        {{5, 1, 3, 2, 4}, 0.79, 1},
        {{5, 1, 3, 2, 4}, 0.6, 2},
        {{7, 7, 7, 7}, 0.5, 6},       // ties stay together
        {{}, 0.9, INT_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keeplevel(c.scores, c.share), c.level);
        int kept = 0;
        for (int s : c.scores)
            kept += s > c.level;
        if (!c.scores.empty()) {
            // The 1e-9 absorbs floating rounding in share times size.
            EXPECT_GE(kept, c.share * c.scores.size() - 1e-9);
        }
    }
}

TEST(Calibration, ShiftsKeepDecisionsSignsAndRanges)
{
    const StageProfile p = smokeprofile();
    Random rng(9);
    for (long long total : {-300000LL, -1LL, 0LL, 7LL, 250000LL}) {
        std::vector<Stump> rows;
        std::vector<char> fixed;
        for (int i = 0; i < 60; ++i) {
            // a is positive and b negative. Odd rows take (a, b) as above and below votes, and
            // even rows take both signs reversed, so every sign pairing gets checked.
            const int a = 1 + rng.below(40000), b = -1 - rng.below(40000);
            rows.push_back(i % 2 ? Stump{0, 0, 0, 100, a, b} : Stump{0, 0, 0, 0, -a, -b});
            // Rows 3, 13, 23, 33, 43 and 53 are fixed, and shiftrows must leave them unmoved.
            fixed.push_back(i % 10 == 3);
        }
        std::vector<Stump> shifted = rows;
        std::string error;
        // This is an ASSERT because after a refused shift the checks below would compare rows that
        // never moved.
        ASSERT_TRUE(shiftrows(p, shifted, fixed, total, error)) << error;
        long long sum = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            const long long d = shifted[i].above - rows[i].above;
            EXPECT_EQ(shifted[i].below - rows[i].below, d);  // both votes move together
            sum += d;
            if (fixed[i]) {
                EXPECT_EQ(d, 0);
            }
            EXPECT_EQ(shifted[i].above > 0, rows[i].above > 0);
            EXPECT_EQ(shifted[i].below > 0, rows[i].below > 0);
            EXPECT_NE(shifted[i].above, 0);
            EXPECT_NE(shifted[i].below, 0);
            EXPECT_GE(shifted[i].above, p.abovemin);
            EXPECT_LE(shifted[i].above, p.abovemax);
            EXPECT_GE(shifted[i].below, p.belowmin);
            EXPECT_LE(shifted[i].below, p.belowmax);
        }
        // Totals of 0 and -1 must also come out exact.
        EXPECT_EQ(sum, total);
    }
}

TEST(Calibration, RefusesAShiftBeyondTheRoom)
{
    const StageProfile p = smokeprofile();
    std::vector<Stump> rows = {{0, 0, 0, 5, 10, -10}, {0, 0, 0, 5, -20, 30}};
    const std::vector<char> fixed = {0, 0};
    std::string error;
    // Row 1 may move -9 .. 9, row 2 -29 .. 19.
    EXPECT_TRUE(shiftrows(p, rows, fixed, 28, error));
    // The accepted shift changed the rows, so they are restored before the next attempt.
    rows = {{0, 0, 0, 5, 10, -10}, {0, 0, 0, 5, -20, 30}};
    // A total of 29 is above 9 + 19 = 28, and -39 is below -9 - 29 = -38.
    EXPECT_FALSE(shiftrows(p, rows, fixed, 29, error));
    EXPECT_FALSE(shiftrows(p, rows, fixed, -39, error));
}
