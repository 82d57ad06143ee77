// The walk that every stage from 2 on runs over the candidate chain, driven by
// small tables whose votes the test controls through the plane values.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "detector/evaluator/evaluator.h"
#include "detector/evaluator/stagewalk.h"
#include "pyramid/blobspace.h"
#include "zeroplanes.h"

namespace {

// A pyramid with zero planes; the tests write plane values directly.
struct ZeroPyramid {
    Blobspace bs;
    ZeroPyramid(int w, int h) : bs(w, h, 3, 5, 5, 2) { zeroplanes(bs); }
};

// A list over fresh storage of exactly n records, with nothing on it.
struct OwnedList {
    DetectionList list;
    explicit OwnedList(int n) : list{n, new Detection[n], 0, -1} {}
    ~OwnedList() { delete[] list.data; }
};

struct WalkCase {
    const char* name;
    std::vector<int> chain;  // record indices on the chain, in order
    std::string verdicts;    // per chain position: k kept, u unlinked
};

class StageWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(StageWalk, UnlinksExactlyTheRejectedRecords)
{
    const WalkCase& c = GetParam();
    ASSERT_EQ(c.chain.size(), c.verdicts.size());
    // Every evaluator walks the chain its own way and must leave the same.
    for (StageEvaluator e : {StageEvaluator::scalar, StageEvaluator::sse2, StageEvaluator::avx2, StageEvaluator::avx512}) {
        if (!evaluatorsupported(e))
            continue;
        SCOPED_TRACE(evaluatorname(e));
        ZeroPyramid p(40, 40);
        const int records = 8;
        OwnedList owned(records);
        DetectionList& list = owned.list;

        // Record i sits at (10 + i, 12) of level 0. Records off the chain keep
        // stale links, as an earlier stage would have left them, and would pass.
        for (int i = 0; i < records; ++i) {
            list.data[i] = Detection{static_cast<short>(10 + i), 12, 0, 1000 + i, (i + 3) % records};
            p.bs.image[0][12 * p.bs.width[0] + 10 + i] = 5;
        }
        for (size_t k = 0; k < c.chain.size(); ++k) {
            const int i = c.chain[k];
            list.data[i].next = k + 1 < c.chain.size() ? c.chain[k + 1] : -1;
            p.bs.image[0][12 * p.bs.width[0] + 10 + i] = c.verdicts[k] == 'k' ? 7 : 0;
        }
        list.first = c.chain.empty() ? -1 : c.chain[0];
        list.count = static_cast<int>(c.chain.size());

        std::vector<Detection> before(list.data, list.data + records);
        const Detection* storage = list.data;

        // One stump on the window centre: thresh 0 tests the sign of the pixel
        // whatever the norm; a score of 0 equals the cutoff and unlinks.
        const Stump row = {0, 0, 0, 0, 1, 0};
        runstagewith(e, &p.bs, &list, StageTable{&row, 1, 0}, 0);

        std::vector<int> kept;
        for (size_t k = 0; k < c.chain.size(); ++k)
            if (c.verdicts[k] == 'k')
                kept.push_back(c.chain[k]);

        std::vector<int> walked;
        for (int i = list.first; i >= 0 && walked.size() <= static_cast<size_t>(records); i = list.data[i].next)
            walked.push_back(i);
        EXPECT_EQ(walked, kept);
        EXPECT_EQ(list.count, static_cast<int>(kept.size()));
        EXPECT_EQ(list.first, kept.empty() ? -1 : kept[0]);
        EXPECT_EQ(list.data, storage);
        EXPECT_EQ(list.capacity, records);

        // Only the next of kept records may change; unlinked records and records
        // off the chain keep everything.
        for (int i = 0; i < records; ++i) {
            const Detection& a = before[i];
            const Detection& b = list.data[i];
            EXPECT_EQ(b.x, a.x);
            EXPECT_EQ(b.y, a.y);
            EXPECT_EQ(b.level, a.level);
            EXPECT_EQ(b.norm, a.norm);
            bool iskept = false;
            for (int k : kept)
                iskept = iskept || k == i;
            if (!iskept) {
                EXPECT_EQ(b.next, a.next) << "record " << i;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Chains, StageWalk,
    ::testing::Values(
        WalkCase{"nonefails", {0, 1, 2, 3}, "kkkk"},
        WalkCase{"headfails", {0, 1, 2}, "ukk"},
        WalkCase{"headfailstwice", {0, 1, 2, 3}, "uuku"},
        WalkCase{"runafterkept", {0, 1, 2, 3, 4}, "kuuuk"},
        WalkCase{"tailfails", {0, 1, 2, 3}, "kkuu"},
        WalkCase{"allfail", {0, 1, 2, 3, 4}, "uuuuu"},
        WalkCase{"onlykept", {5}, "k"},
        WalkCase{"onlyfails", {5}, "u"},
        WalkCase{"mixed", {0, 1, 2, 3, 4, 5, 6, 7}, "ukuukuuk"},
        WalkCase{"chainwithgaps", {0, 2, 3, 6, 7}, "kukuu"},
        WalkCase{"gapsheadfails", {1, 4, 5}, "uuk"},
        WalkCase{"emptychain", {}, ""}),
    [](const ::testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

// The keep rule is strict: a score equal to the cutoff unlinks.
TEST(StageWalkKeepRule, ScoreMustBeAboveCutoff)
{
    struct Case {
        int vote, cutoff;
        bool kept;
    };
    const Case cases[] = {
        {-186399, -186399, false}, {-186398, -186399, true}, {0, 0, false},
        {1, 0, true},              {-1, 0, false},           {-220139, -220138, false},
    };
    for (const Case& c : cases) {
        ZeroPyramid p(40, 40);
        OwnedList owned(1);
        owned.list.data[0] = Detection{20, 20, 0, 4096, -1};
        owned.list.first = 0;
        owned.list.count = 1;
        p.bs.image[0][20 * p.bs.width[0] + 20] = 1;
        const Stump row = {0, 0, 0, 0, c.vote, -c.vote - 1};
        const StageTable t = {&row, 1, c.cutoff};
        ASSERT_EQ(stagescore(&p.bs, owned.list.data[0], t), c.vote);
        runstage(&p.bs, &owned.list, t, t.cutoff);
        EXPECT_EQ(owned.list.count, c.kept ? 1 : 0) << c.vote << " vs " << c.cutoff;
        EXPECT_EQ(owned.list.first, c.kept ? 0 : -1);
    }
}

// Each row reads plane level + dlevel at the centre mapped through
// scalemap[dlevel], offset by dy rows and dx columns of that plane.
TEST(StageWalkScore, RowsReadTheirOwnPlaneAtTheMappedCentre)
{
    ZeroPyramid p(64, 64);
    Blobspace& bs = p.bs;
    ASSERT_GE(bs.levels, 12);
    const Detection d = {25, 19, 2, 4096, -1};
    struct Probe {
        int dlevel, dy, dx, vote;
    };
    // Distinct powers of two, so the score names exactly the rows that held.
    const Probe probes[] = {
        {0, -10, 10, 1}, {0, 10, -10, 2}, {1, -2, 3, 4}, {3, 0, 0, 8},
        {3, 1, -1, 16},  {6, -3, 3, 32},  {9, 1, 1, 64}, {9, -1, 0, 128},
    };
    std::vector<Stump> rows;
    int expected = 0;
    for (const Probe& pr : probes) {
        rows.push_back(Stump{pr.dlevel, pr.dy, pr.dx, 0, pr.vote, 0});
        const int level = d.level + pr.dlevel;
        const int x = bs.scalemap[pr.dlevel][d.x] + pr.dx;
        const int y = bs.scalemap[pr.dlevel][d.y] + pr.dy;
        ASSERT_TRUE(x >= 0 && x < bs.width[level] && y >= 0 && y < bs.height[level]);
        // Only every other probe's pixel is positive.
        if (pr.vote & 0x55) {
            bs.image[level][y * bs.width[level] + x] = 3;
            expected += pr.vote;
        }
    }
    const StageTable t = {rows.data(), static_cast<int>(rows.size()), 0};
    EXPECT_EQ(stagescore(&bs, d, t), expected);
}

// The test v << 19 > norm * thresh, strict, in signed 32-bit arithmetic.
TEST(StageWalkScore, StumpTestComparesScaledValueWithNormTimesThresh)
{
    struct Case {
        int v, norm, thresh;
        bool holds;
    };
    const Case cases[] = {
        {0, 0, 0, false},         {1, 0, 0, true},           {-1, 0, 0, false},
        {1, 128, 4096, false},    {2, 128, 4096, true},  // 2^19 on both sides at v 1
        {-1020, 16319, -32768, false}, {1020, 16319, 32768, true},
        {-1, 1, -524288, false},  {-1, 1, -524289, true},    {0, 16319, -1, true},
        {0, 16319, 1, false},     {-1020, 0, -39197, false}, {1020, 16319, 48706, false},
    };
    for (const Case& c : cases) {
        short pixel = static_cast<short>(c.v);
        const Stump s = {0, 0, 0, c.thresh, 10, -10};
        EXPECT_EQ(stumpvote(&pixel, 1, c.norm, s), c.holds ? 10 : -10)
            << "v " << c.v << " norm " << c.norm << " thresh " << c.thresh;
    }
}

}  // namespace
