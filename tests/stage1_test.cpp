// The window scan: contrast gate, shared coarse pixels, scan order, chaining
// and the strict cutoff, on pyramids whose planes the tests write directly.

#include <gtest/gtest.h>

#include <vector>

#include "detector/evaluator/stagewalk.h"
#include "detector/stages.h"
#include "pyramid/blobspace.h"
#include "zeroplanes.h"

namespace {

struct EmptyList {
    DetectionList list{0, nullptr, 0, -1};
    ~EmptyList() { delete[] list.data; }
};

void runscan(Blobspace& bs, DetectionList& list, int cgate)
{
    stage1(&bs, &list, cgate, nullptr, nullptr, nullptr, nullptr);
}

void fillplane(Blobspace& bs, int level, short v)
{
    for (int i = 0; i < bs.width[level] * bs.height[level]; ++i)
        bs.image[level][i] = v;
}

void fillcontrast(Blobspace& bs, int level, int n)
{
    for (int i = 0; i < bs.width[level] * bs.height[level]; ++i)
        bs.stdplane[level][i] = n;
}

int& contrastat(Blobspace& bs, int level, int x, int y)
{
    return bs.stdplane[level][y * bs.width[level] + x];
}

// The windows on the chain, in chain order, as (level, x, y, norm).
std::vector<std::vector<int>> chained(const DetectionList& list)
{
    std::vector<std::vector<int>> out;
    if (list.count <= 0)
        return out;
    for (int i = list.first; i >= 0; i = list.data[i].next) {
        const Detection& d = list.data[i];
        out.push_back({d.level, d.x, d.y, d.norm});
        if (out.size() > static_cast<size_t>(list.capacity))
            break;
    }
    return out;
}

// With every plane value 1000 every stump test holds for any contrast the
// pyramid can produce, so a window is appended exactly when it passes the gate.
TEST(StageOneScan, GateNeedsCgatePlusContrastAbove2011)
{
    struct Case {
        int cgate, contrast;
        bool appended;
    };
    const Case cases[] = {
        {-500, 2511, false}, {-500, 2512, true}, {0, 2011, false},
        {0, 2012, true},     {2012, 0, true},    {2011, 0, false},
    };
    for (const Case& c : cases) {
        Blobspace bs(38, 38, 3, 5, 5, 2);
        zeroplanes(bs);
        fillplane(bs, 3, 1000);
        // Window (10, 10) of level 0 is the only one on coarse pixel (5, 5).
        // Every other coarse pixel fails the gate; where a gate of 2012 or
        // more would pass contrast 0, they get an impossible negative one.
        // Levels 1 and 2 then see zero planes and score -637408: rejected.
        fillcontrast(bs, 3, c.cgate > 2011 ? -100000 : 0);
        contrastat(bs, 3, 5, 5) = c.contrast;
        EmptyList e;
        runscan(bs, e.list, c.cgate);
        std::vector<std::vector<int>> expect;
        if (c.appended)
            expect.push_back({0, 10, 10, c.contrast});
        EXPECT_EQ(chained(e.list), expect) << "cgate " << c.cgate << " contrast " << c.contrast;
        EXPECT_EQ(e.list.count, c.appended ? 1 : 0);
    }
}

// Windows that map to one coarse pixel share its verdict and its contrast;
// (10, 10) maps to (5, 5) alone, x and y in {11, 12} all map to (6, 6).
TEST(StageOneScan, WindowsOnOneCoarsePixelShareVerdictAndNorm)
{
    struct Case {
        int contrast55, contrast66;
        std::vector<std::vector<int>> expect;
    };
    const Case cases[] = {
        {2511, 3000, {{0, 11, 11, 3000}, {0, 12, 11, 3000}, {0, 11, 12, 3000}, {0, 12, 12, 3000}}},
        {2600, 2511, {{0, 10, 10, 2600}}},
        {2600, 3000,
         {{0, 10, 10, 2600}, {0, 11, 11, 3000}, {0, 12, 11, 3000}, {0, 11, 12, 3000}, {0, 12, 12, 3000}}},
    };
    for (const Case& c : cases) {
        Blobspace bs(38, 38, 3, 5, 5, 2);
        zeroplanes(bs);
        ASSERT_EQ(bs.scalemap[3][10], 5);
        ASSERT_EQ(bs.scalemap[3][11], 6);
        ASSERT_EQ(bs.scalemap[3][12], 6);
        ASSERT_EQ(bs.scalemap[3][13], 7);
        fillplane(bs, 3, 1000);
        contrastat(bs, 3, 5, 5) = c.contrast55;
        contrastat(bs, 3, 6, 6) = c.contrast66;
        EmptyList e;
        runscan(bs, e.list, -500);
        EXPECT_EQ(chained(e.list), c.expect) << c.contrast55 << ", " << c.contrast66;
    }
}

// Every window of a level whose coarse plane passes is appended, in scan
// order: level by level, row by row; the cells are reset for every level, so
// a level whose coarse plane fails adds nothing.
TEST(StageOneScan, AppendsInScanOrderAndChainsTheRecords)
{
    Blobspace bs(38, 38, 3, 5, 5, 2);
    zeroplanes(bs);
    ASSERT_EQ(bs.levels, 12);
    for (int c = 3; c <= 5; ++c)
        fillplane(bs, c, 1000);
    fillcontrast(bs, 3, 3000);
    fillcontrast(bs, 5, 4000);

    std::vector<std::vector<int>> expect;
    for (int level : {0, 2})
        for (int y = 10; y <= bs.height[level] - 11; ++y)
            for (int x = 10; x <= bs.width[level] - 11; ++x)
                expect.push_back({level, x, y, level == 0 ? 3000 : 4000});
    ASSERT_EQ(expect.size(), 18u * 18u + 4u * 4u);

    // Storage smaller than the result, holding records and a chain of an
    // earlier run: the scan overwrites from index 0 and grows the storage.
    DetectionList list{5, new Detection[5], 3, 4};
    for (int i = 0; i < 5; ++i)
        list.data[i] = Detection{1, 2, 3, 4, 4 - i};
    runscan(bs, list, -500);
    EXPECT_EQ(list.count, static_cast<int>(expect.size()));
    EXPECT_EQ(list.first, 0);
    EXPECT_EQ(list.capacity, 512);
    for (int i = 0; i < list.count; ++i)
        ASSERT_EQ(list.data[i].next, i + 1 < list.count ? i + 1 : -1) << "record " << i;
    EXPECT_EQ(chained(list), expect);
    delete[] list.data;
}

// Fewer than ten levels: nothing is scanned. Nothing appended: count is 0 and
// first keeps whatever it held.
TEST(StageOneScan, NothingAppendedLeavesFirstAlone)
{
    struct Case {
        int side, levels, first;
    };
    const Case cases[] = {{37, 9, -1}, {37, 9, 6}, {38, 12, -1}, {38, 12, 6}, {8, 3, 2}};
    for (const Case& c : cases) {
        Blobspace bs(c.side, c.side, 3, 5, 5, 2);
        zeroplanes(bs);
        ASSERT_EQ(bs.levels, c.levels);
        for (int k = 0; k < bs.levels; ++k)
            fillplane(bs, k, 1000);  // contrast stays 0: every gate fails
        DetectionList list{8, new Detection[8], 7, c.first};
        runscan(bs, list, -500);
        EXPECT_EQ(list.count, 0) << c.side;
        EXPECT_EQ(list.first, c.first) << c.side;
        delete[] list.data;
    }
}

// A window whose score equals the cutoff is rejected, one above it appended.
// The plane values pick which rows hold at contrast 4096 (v x 128 > thresh):
// L holds none of a pixel's rows, H all of them, M only the lower threshold
// of the two rows on (-1, -5) and on (0, -5).
TEST(StageOneScan, ScoreMustBeAboveCutoff)
{
    const short L = -1000, M = 50, H = 1000;
    // The distinct pixels of the table in row order, as (dy, dx).
    const int pixels[24][2] = {{-4, -2}, {-4, -1}, {-3, -4}, {-3, -3}, {-3, -2}, {-3, -1},
                               {-3, 0},  {-2, -4}, {-2, -3}, {-2, -2}, {-1, -5}, {-1, -2},
                               {0, -5},  {0, -2},  {0, 4},   {1, -4},  {1, -3},  {1, -2},
                               {2, -4},  {2, -3},  {2, -2},  {2, -1},  {3, -2},  {3, -1}};
    struct Case {
        int score;
        bool appended;
        short values[24];
    };
    const Case cases[] = {
        {-153990, false, {L, L, L, L, L, H, L, L, L, L, H, L, M, L, L, H, L, H, H, H, H, H, H, H}},
        {-153989, true, {L, L, L, L, L, L, H, L, H, L, M, L, H, H, L, L, H, L, H, L, H, H, H, H}},
    };
    for (const Case& c : cases) {
        Blobspace bs(38, 38, 3, 5, 5, 2);
        zeroplanes(bs);
        contrastat(bs, 3, 5, 5) = 4096;
        for (int k = 0; k < 24; ++k)
            bs.image[3][(5 + pixels[k][0]) * bs.width[3] + 5 + pixels[k][1]] = c.values[k];
        const Detection window = {10, 10, 0, 4096, -1};
        ASSERT_EQ(stagescore(&bs, window, stage1table), c.score);
        EmptyList e;
        runscan(bs, e.list, -500);
        EXPECT_EQ(e.list.count, c.appended ? 1 : 0) << c.score;
    }
}

}  // namespace
