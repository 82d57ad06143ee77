// Merging of candidate windows into final detections, and the pair test.

#include "merge/mergecore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "mergereference.h"

namespace {

// A candidate list as the cascade leaves it: records chained by index.
// Records listed in dead stay in data but are not on the chain.
class Candidates {
public:
    DetectionList list;

    explicit Candidates(const std::vector<Cand>& cands, const std::vector<int>& dead = {})
    {
        list.capacity = 0;
        list.data = nullptr;
        list.count = 0;
        list.first = -1;
        int prev = -1;
        for (int i = 0; i < (int)cands.size(); ++i) {
            Detection& d = list[i];
            d.x = cands[i].x;
            d.y = cands[i].y;
            d.level = cands[i].level;
            d.norm = 1000;
            d.next = i + 1;  // an unlinked record keeps its old next
            bool live = std::find(dead.begin(), dead.end(), i) == dead.end();
            if (!live)
                continue;
            if (prev == -1)
                list.first = i;
            else
                list[prev].next = i;
            prev = i;
            ++list.count;
        }
        if (prev != -1)
            list[prev].next = -1;
    }
    ~Candidates() { delete[] list.data; }
};

std::vector<Box> runmerge(const std::vector<Cand>& cands, const std::vector<int>& dead = {},
                          FinalDetectionList* out = nullptr)
{
    Candidates c(cands, dead);
    FinalDetectionList own(1024);
    FinalDetectionList* finals = out ? out : &own;
    merge(&c.list, finals);
    return finalboxes(*finals);
}

TEST(MergeTest, NoCandidatesClearsOutput)
{
    FinalDetectionList out(4);
    out.count = 3;
    EXPECT_TRUE(runmerge({}, {}, &out).empty());
    EXPECT_EQ(out.count, 0);
}

TEST(MergeTest, OneCandidateIsOneGroupOfOne)
{
    EXPECT_EQ(runmerge({{50, 50, 0}}), (std::vector<Box>{{51, 51, 10, 10, 1}}));
}

TEST(MergeTest, BoxSizeAndCentreFollowLevel)
{
    // Half-sizes 10.5 * 2^(l/3) truncated; centres (20 + 0.5) * scale + 0.5 truncated.
    const int half[] = {10, 13, 16, 21, 26, 33, 42, 52, 66, 84, 105, 133, 168};
    const int centre[] = {21, 26, 33, 41, 52, 65, 82, 103, 130, 164, 207, 260, 328};
    for (short l = 0; l <= 12; ++l) {
        std::vector<Box> out = runmerge({{20, 20, l}});
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0], (Box{centre[l], centre[l], half[l], half[l], 1})) << "level " << l;
    }
}

TEST(MergeTest, AdjacentLevelsAtSameCentreMerge)
{
    EXPECT_EQ(runmerge({{50, 50, 0}, {40, 40, 1}}), (std::vector<Box>{{51, 51, 12, 12, 2}}));
    EXPECT_EQ(runmerge({{40, 40, 1}, {50, 50, 0}}), (std::vector<Box>{{51, 51, 12, 12, 2}}));
}

TEST(MergeTest, LevelsTwoApartStaySeparateAndSmallerIndexIsDropped)
{
    // Boxes (50, 50, 10, 10) and (50, 50, 16, 16): no agreement, full overlap,
    // so the group judged first (index 0 on the tie) goes.
    EXPECT_EQ(runmerge({{49, 49, 0}, {31, 31, 2}}), (std::vector<Box>{{50, 50, 16, 16, 1}}));
    EXPECT_EQ(runmerge({{31, 31, 2}, {49, 49, 0}}), (std::vector<Box>{{50, 50, 10, 10, 1}}));
}

TEST(MergeTest, SameLevelShiftAlongX)
{
    // Five pixels apart: one group, centre (51 + 56) / 2 rounded up.
    EXPECT_EQ(runmerge({{50, 50, 0}, {55, 50, 0}}), (std::vector<Box>{{54, 51, 10, 10, 2}}));
    // Six apart: two groups; they overlap by 15 x 21 / 441 > 0.3, so the first goes.
    EXPECT_EQ(runmerge({{50, 50, 0}, {56, 50, 0}}), (std::vector<Box>{{57, 51, 10, 10, 1}}));
}

TEST(MergeTest, LinkingIsTransitiveAndSkipsUnlinkedRecords)
{
    // Boxes at 51, 56, 61: the outer two do not agree, the middle one joins them.
    EXPECT_EQ(runmerge({{50, 50, 0}, {55, 50, 0}, {60, 50, 0}}),
              (std::vector<Box>{{56, 51, 10, 10, 3}}));
    // Without the middle record on the chain the outer two stay apart; the
    // second overlaps the first by 11 x 21 / 441 > 0.3, so only it is left.
    EXPECT_EQ(runmerge({{50, 50, 0}, {55, 50, 0}, {60, 50, 0}}, {1}),
              (std::vector<Box>{{61, 51, 10, 10, 1}}));
}

TEST(MergeTest, SlightlyOverlappingGroupsAreBothKept)
{
    // Groups centred at 56 (3 members) and 74 (2 members) share 3 x 21 pixels.
    EXPECT_EQ(runmerge({{50, 50, 0}, {55, 50, 0}, {60, 50, 0}, {70, 50, 0}, {75, 50, 0}}),
              (std::vector<Box>{{56, 51, 10, 10, 3}, {74, 51, 10, 10, 2}}));
}

TEST(MergeTest, SuppressionChainKeepsOnlyLargestGroup)
{
    // Groups of 3 (centre 56), 2 (centre 70) and 1 (centre 79) members along x:
    // 1 overlaps 2 by 12 columns, 2 overlaps 3 by 7 columns, 1 and 3 not at all.
    // The single is dropped first, then the pair.
    const std::vector<Cand> cands = {{78, 50, 0}, {66, 50, 0}, {50, 50, 0}, {71, 50, 0},
                                     {55, 50, 0}, {60, 50, 0}};
    EXPECT_EQ(runmerge(cands), (std::vector<Box>{{56, 51, 10, 10, 3}}));
    // Without the largest group the pair survives: the dropped single no longer counts.
    EXPECT_EQ(runmerge(cands, {2, 4, 5}), (std::vector<Box>{{70, 51, 10, 10, 2}}));
}

TEST(MergeTest, TraceNamesEachWindowsGroupAndTheDroppedGroups)
{
    // The suppression chain above, with record 3 off the chain: groups are
    // numbered by their lowest chain position, candidates counted along the chain.
    const std::vector<Cand> cands = {{78, 50, 0}, {66, 50, 0}, {50, 50, 0}, {71, 50, 0},
                                     {55, 50, 0}, {60, 50, 0}, {67, 50, 0}};
    Candidates c(cands, {3});
    FinalDetectionList finals(4), plain(4);
    MergeTrace trace;
    merge(&c.list, &finals, &trace);
    const std::vector<int> groupof = {0, 1, 2, 2, 2, 1};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(trace.groupof[i], groupof[i]) << "candidate " << i;
    ASSERT_EQ(trace.groups.count, 3);
    const int members[] = {1, 2, 3}, dropped[] = {1, 1, 0};
    for (int g = 0; g < 3; ++g) {
        EXPECT_EQ(trace.groups[g].members, members[g]) << "group " << g;
        EXPECT_EQ(trace.dropped[g], dropped[g]) << "group " << g;
    }
    // The trace changes nothing of the result.
    merge(&c.list, &plain);
    ASSERT_EQ(finals.count, 1);
    ASSERT_EQ(plain.count, 1);
    EXPECT_EQ(finals[0].x, plain[0].x);
    EXPECT_EQ(finals[0].members, 3);
    EXPECT_EQ(trace.groups[2].x, finals[0].x);
}

TEST(MergeTest, OutputKeepsGroupOrderAndGrowsList)
{
    FinalDetectionList out(1);
    std::vector<Box> got = runmerge({{200, 30, 0}, {50, 30, 0}, {120, 30, 0}, {51, 30, 0}}, {}, &out);
    EXPECT_EQ(got, (std::vector<Box>{{201, 31, 10, 10, 1}, {52, 31, 10, 10, 2}, {121, 31, 10, 10, 1}}));
    EXPECT_EQ(out.capacity, 4);
}

TEST(MergeTest, BoxesMeetingEdgeToEdgeStayApart)
{
    // Right edge of one box on the left edge of the other, in both index orders.
    const std::vector<Box> want = {{51, 51, 10, 10, 1}, {71, 51, 10, 10, 1}};
    EXPECT_EQ(runmerge({{50, 50, 0}, {70, 50, 0}}), want);
    EXPECT_EQ(runmerge({{70, 50, 0}, {50, 50, 0}}),
              (std::vector<Box>{{71, 51, 10, 10, 1}, {51, 51, 10, 10, 1}}));
}

TEST(MergeTest, SweepFindsTheSamePairsAsTestingAll)
{
    std::mt19937 rng(777u);
    auto uniform = [&rng](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    for (int trial = 0; trial < 200; ++trial) {
        // Crowded windows on a few adjacent levels, with repeated positions.
        std::vector<Cand> cands;
        const int n = uniform(1, 120);
        const int spread = uniform(15, 80);
        for (int i = 0; i < n; ++i) {
            short level = (short)uniform(0, 4);
            double s = std::pow(2.0, -level / 3.0);
            cands.push_back({(short)(10 + (int)(uniform(0, spread) * s)),
                             (short)(10 + (int)(uniform(0, spread) * s)), level});
        }
        ASSERT_EQ(runmerge(cands), bruteforce(cands)) << "trial " << trial;
    }
}

// Level sizes along one side of an image `side` pixels long, as the pyramid
// forms them: rounded for the first octave, halved and rounded up after it.
int levelsize(int side, int level)
{
    int s = level % 3;
    int size = (int)((double)side * std::pow(0.5, s / 3.0) + 0.5);
    for (int o = 0; o < level / 3; ++o)
        size = (size + 1) / 2;
    return size;
}

TEST(MergeTest, BoxEdgesBeyondSixteenBitsAtTheFarEndOfTheLargestImage)
{
    // In an image 32767 pixels long the last window centres of levels 3, 6
    // and 8 give right box edges of 32768, 32768 and 32770: past the 16-bit
    // range of the stored fields.
    ASSERT_EQ(levelsize(32767, 8) - 11, 5150);
    EXPECT_EQ(runmerge({{5150, 100, 8}}), (std::vector<Box>{{32704, 638, 66, 66, 1}}));
    // Two neighbouring windows there form one group.
    EXPECT_EQ(runmerge({{5150, 100, 8}, {5149, 100, 8}}), (std::vector<Box>{{32701, 638, 66, 66, 2}}));

    // Crowds of windows at the far end of each level, with some at the near
    // end so that the edge sort spans the whole range.
    std::mt19937 rng(4242u);
    auto uniform = [&rng](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    for (int trial = 0; trial < 100; ++trial) {
        std::vector<Cand> cands;
        const int n = uniform(2, 80);
        const int low = uniform(0, 7);
        for (int i = 0; i < n; ++i) {
            short level = (short)uniform(low, low + 2);
            int last = levelsize(32767, level) - 11;
            short x = (short)(uniform(0, 9) == 0 ? 10 + uniform(0, 20) : last - uniform(0, 12));
            cands.push_back({x, (short)(10 + uniform(0, 12)), level});
        }
        ASSERT_EQ(runmerge(cands), bruteforce(cands)) << "trial " << trial;
    }
}

TEST(AgreeTest, PairCases)
{
    struct Case {
        int x1, y1, h1, k1, x2, y2, h2, k2;
        bool agree;
        const char* why;
    };
    const Case cases[] = {
        {51, 51, 10, 10, 51, 51, 13, 13, true, "10:13 passes, common half-size 12, identical boxes"},
        {50, 50, 7, 7, 50, 50, 10, 10, false, "7:10 is below 0.7 in single precision"},
        {50, 50, 10, 10, 50, 50, 16, 16, false, "10:16 fails the ratio"},
        {51, 51, 10, 10, 56, 51, 10, 10, true, "five apart: 336 / 546"},
        {51, 51, 10, 10, 57, 51, 10, 10, false, "six apart: 315 / 567"},
        {51, 51, 10, 10, 71, 51, 10, 10, false, "one shared column"},
        {51, 51, 10, 10, 90, 51, 10, 10, false, "disjoint"},
        {50, 50, 10, 5, 50, 50, 10, 15, false, "equal x half-sizes keep own y half-sizes: 231 / 651"},
        {50, 50, 10, 10, 50, 50, 10, 12, true, "equal x half-sizes, y 10 and 12: 441 / 525"},
        {50, 50, 10, 4, 50, 50, 13, 20, true, "unequal x half-sizes average y too: 12 and 12"},
        {50, 50, 3, 3, 51, 50, 3, 4, true, "exactly 0.6: 42 / 70"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(agree(c.x1, c.y1, c.h1, c.k1, c.x2, c.y2, c.h2, c.k2), c.agree) << c.why;
        EXPECT_EQ(agree(c.x2, c.y2, c.h2, c.k2, c.x1, c.y1, c.h1, c.k1), c.agree) << c.why << " (swapped)";
    }
}

}  // namespace
