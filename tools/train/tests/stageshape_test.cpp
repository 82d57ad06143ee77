// The search's shape bookkeeping: whatever admissible positions the search
// takes, the rows always complete to a table of the stage's shape.

#include <gtest/gtest.h>

#include "tools/stagetable/stagecheck.h"
#include "tools/train/featureset.h"
#include "tools/train/rng.h"
#include "tools/train/smokeprofile.h"
#include "tools/train/stageshape.h"

namespace {

// Takes admissible positions at random until the shape is complete; rows
// get values inside the profile's ranges.
bool fillatrandom(const StageProfile& p, uint64_t seed, std::vector<Stump>& table, std::string& error)
{
    // StageShape tracks how many rows remain and which positions are still admissible; rows are
    // chosen until remaining() reaches 0, then assembletable merges the chosen and pinned rows
    // into one table.
    StageShape shape;
    if (!shape.init(p, error))
        return false;
    Random rng(seed);
    std::vector<Stump> chosen;
    while (shape.remaining() > 0) {
        // A few random draws first; a full list only when they all miss.
        int f = -1;
        // Up to 50 random draws; the full enumeration below runs only when they all miss, so a
        // nearly closed shape still finds its few open positions, and failure is reported only
        // when none is left.
        for (int k = 0; k < 50 && f < 0; ++k) {
            const int g = rng.below(featurecount);
            if (shape.admissible(g))
                f = g;
        }
        if (f < 0) {
            std::vector<int> open;
            for (int g = 0; g < featurecount; ++g)
                if (shape.admissible(g))
                    open.push_back(g);
            if (open.empty()) {
                error = "no admissible position with " + std::to_string(shape.remaining()) + " rows left";
                return false;
            }
            f = open[rng.below(static_cast<int>(open.size()))];
        }
        const FeaturePosition& pos = featureposition(f);
        // The row is added before the next admissible query, since each row changes both what
        // stays admissible and what remains.
        shape.add(f);
        // Thresholds are random and small, with fixed above and below values of 1000 and -1000.
        chosen.push_back({pos.dlevel, pos.dy, pos.dx, 1 + rng.below(100), 1000, -1000});
    }
    // Fixed pinned fields are kept as given; an open threshold becomes 5, and open above and below
    // values swap sign by whether the profile's own threshold is 0.
    std::vector<Stump> pinned;
    for (const PinnedRow& r : p.pinned)
        pinned.push_back({r.dlevel, r.dy, r.dx, r.thresh == anyvalue ? 5 : r.thresh,
                          r.above == anyvalue ? (r.thresh == 0 ? -1000 : 1000) : r.above,
                          r.below == anyvalue ? (r.thresh == 0 ? 1000 : -1000) : r.below});
    return assembletable(shape, chosen, pinned, table, error);
}

}  // namespace

// Profiles must exist for stages 5 to 24; three seeds each, and every completed table must pass
// checkstage against its profile and cutoff.
TEST(StageShape, RandomSearchesCompleteEveryStageShape)
{
    for (int n = 5; n <= 24; ++n) {
        const StageProfile* p = findprofile(n);
        ASSERT_NE(p, nullptr) << "stage " << n;
        for (uint64_t seed = 1; seed <= 3; ++seed) {
            std::vector<Stump> table;
            std::string error;
            ASSERT_TRUE(fillatrandom(*p, seed, table, error)) << "stage " << n << ": " << error;
            const StageCheck c = checkstage(*p, table.data(), static_cast<int>(table.size()), p->cutoff);
            ASSERT_TRUE(c.passed) << "stage " << n << "\n" << formatcheck(c);
        }
    }
}

// The made-up smoke profile leaves some pinned fields open, which fillatrandom fills; 20 seeds
// exercise many completion orders.
TEST(StageShape, MadeUpShapeWithOpenPinnedFieldsCompletes)
{
    const StageProfile p = smokeprofile();
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        std::vector<Stump> table;
        std::string error;
        ASSERT_TRUE(fillatrandom(p, seed, table, error)) << error;
        const StageCheck c = checkstage(p, table.data(), static_cast<int>(table.size()), p.cutoff);
        ASSERT_TRUE(c.passed) << formatcheck(c);
    }
}

// Admissibility is checked straight after init, so only the profile and its pinned rows close
// positions.
TEST(StageShape, PinnedRowsCloseOffPositions)
{
    const StageProfile p = smokeprofile();
    StageShape shape;
    std::string error;
    ASSERT_TRUE(shape.init(p, error)) << error;
    // Rows 1 and 2 open dlevel 0 at (-10, 4): nothing may come before them.
    EXPECT_FALSE(shape.admissible(featureindex(0, -10, 3)));
    EXPECT_FALSE(shape.admissible(featureindex(0, -10, -10)));
    EXPECT_TRUE(shape.admissible(featureindex(0, -10, 4)));
    EXPECT_TRUE(shape.admissible(featureindex(0, 10, 10)));
    // dy 0 is excluded at dlevel 8.
    EXPECT_FALSE(shape.admissible(featureindex(8, 0, 1)));
}

// The cases show need(4) as the rows still owed on the worse axis: under everyvalue with reach 4,
// rows (0,0), (1,1) and (1,2) leave dy missing 7 of -4..4 and dx 6, so need is 7.
TEST(StageShape, NeedCountsRowsForEachOffsetRule)
{
    StageProfile p = smokeprofile();
    // Every other dlevel gets withinreach, which the first case shows needs no rows, so only
    // dlevel 4 is counted.
    for (int d = 0; d < 10; ++d)
        p.offsets[d] = OffsetRule::withinreach;
    p.pinned.clear();
    const struct {
        OffsetRule rule;
        std::vector<std::pair<int, int>> rows;  // (dy, dx) at dlevel 4, reach 4
        int need;
    } cases[] = {
        {OffsetRule::withinreach, {}, 0},
        {OffsetRule::fullreachoneaxis, {}, 1},
        {OffsetRule::fullreachoneaxis, {{0, -4}}, 0},
        {OffsetRule::fullreachbothaxes, {{4, 0}}, 1},
        {OffsetRule::fullreachbothaxes, {{4, 0}, {1, -4}}, 0},
        {OffsetRule::bothendsbothaxes, {}, 2},
        {OffsetRule::bothendsbothaxes, {{-4, -4}}, 1},
        {OffsetRule::bothendsbothaxes, {{-4, 0}, {4, 0}}, 2},
        {OffsetRule::everyvalue, {}, 9},
        {OffsetRule::everyvalue, {{0, 0}, {1, 1}, {1, 2}}, 7},
    };
    for (const auto& c : cases) {
        p.offsets[4] = c.rule;
        StageShape shape;
        std::string error;
        ASSERT_TRUE(shape.init(p, error)) << error;
        for (const auto& r : c.rows)
            shape.add(featureindex(4, r.first, r.second));
        EXPECT_EQ(shape.need(4), c.need) << static_cast<int>(c.rule) << " with " << c.rows.size() << " rows";
    }
}
