// Stage sources written by the trainer read back to the same table, and the
// detector's own stage sources read back to the compiled tables.

#include <gtest/gtest.h>

#include "detector/stages.h"
#include "tools/train/tablesource.h"

namespace {

// Compares the row count first, so indexing never runs past either table, then all six fields of
// each row in order.
bool same(const std::vector<Stump>& a, const StageTable& b)
{
    if (static_cast<int>(a.size()) != b.nrows)
        return false;
    for (int i = 0; i < b.nrows; ++i) {
        const Stump& x = a[i];
        const Stump& y = b.rows[i];
        if (x.dlevel != y.dlevel || x.dy != y.dy || x.dx != y.dx || x.thresh != y.thresh || x.above != y.above ||
            x.below != y.below)
            return false;
    }
    return true;
}

}  // namespace

// Each stage number is formatted then parsed; only stage 24's text contains the dgate cutoff
// expression.
TEST(TableSource, RoundTrips)
{
    const std::vector<Stump> rows = {{0, -10, 4, -600, 11850, -19249}, {3, 0, 0, 0, -5, 7}, {9, 1, 1, -8939, -11030, 37025}};
    for (int stage : {5, 17, 24}) {
        SCOPED_TRACE(stage);
        const std::string text = formatstagesource(stage, rows, -727941);
        std::vector<Stump> back;
        int cutoff = 0;
        std::string error;
        ASSERT_TRUE(parsestagesource(text, stage, back, cutoff, error)) << error;
        // The vector is wrapped as a StageTable for same; its cutoff of 0 is never compared.
        EXPECT_TRUE(same(back, StageTable{rows.data(), 3, 0}));
        EXPECT_EQ(cutoff, -727941);
        EXPECT_EQ(text.find("dgate + stage24table.cutoff") != std::string::npos, stage == 24);
    }
}

// Stage n's table sits at tables[n - 2], since the array starts at stage 2.
TEST(TableSource, ReadsTheDetectorsOwnSources)
{
    const StageTable* tables[] = {&stage2table, &stage3table, &stage4table};
    for (int n = 2; n <= 4; ++n) {
        std::string text, error;
        ASSERT_TRUE(readtextfile(stagesourcepath(TOVRINAL_SOURCE_DIR, n), text));
        std::vector<Stump> rows;
        int cutoff = 0;
        ASSERT_TRUE(parsestagesource(text, n, rows, cutoff, error)) << error;
        EXPECT_TRUE(same(rows, *tables[n - 2])) << "stage " << n;
        EXPECT_EQ(cutoff, tables[n - 2]->cutoff);
    }
}

// Every case is parsed as stage 7: the good text is written for stage 6, the others carry a
// five-field row, a count of 2 for one row, or no table line.
TEST(TableSource, RejectsMalformedSources)
{
    const std::string good = formatstagesource(6, {{0, 1, 2, 3, 4, -5}}, -450780);
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"another stage", good},
        {"a short row", "static const Stump rows[] = {{0, 1, 2, 3, 4},};\nconst StageTable stage7table = {rows, 1, -1};"},
        {"a wrong count", "static const Stump rows[] = {{0, 1, 2, 3, 4, -5},};\nconst StageTable stage7table = {rows, 2, -1};"},
        {"no table", "static const Stump rows[] = {{0, 1, 2, 3, 4, -5},};"},
    };
    for (const auto& c : cases) {
        std::vector<Stump> rows;
        int cutoff = 0;
        std::string error;
        EXPECT_FALSE(parsestagesource(c.text, 7, rows, cutoff, error)) << c.what;
        // A rejection must also say why, in error.
        EXPECT_FALSE(error.empty()) << c.what;
    }
}
