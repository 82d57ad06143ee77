// The vector evaluators against the scalar one, which is the reference: the
// same scores lane by lane, the same survivors in the same chain order, and
// the same window scan, on synthetic planes (with scores exactly at the
// cutoffs and stump tests exactly at their thresholds) and on the sample
// photo. The cascade run piece by piece over the chain against each stage
// run over the whole chain: the same list, the links of unlinked records
// included.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "detector/capacity.h"
#include "detector/detector.h"
#include "detector/evaluator/evaluator.h"
#include "detector/evaluator/scanrow.h"
#include "detector/evaluator/stagebatch.h"
#include "detector/evaluator/stagelayout.h"
#include "detector/evaluator/stagesegments.h"
#include "detector/evaluator/stagewalk.h"
#include "detector/gates.h"
#include "detector/stagelist.h"
#include "detector/stages.h"
#include "graymap.h"
#include "pyramid/blobspace.h"
#include "zeroplanes.h"

namespace {

// The vector evaluators that this build and CPU can run; the tests skip
// when there is none.
std::vector<StageEvaluator> vectorevaluators()
{
    std::vector<StageEvaluator> out;
    for (StageEvaluator e : {StageEvaluator::sse2, StageEvaluator::avx2, StageEvaluator::avx512})
        if (evaluatorsupported(e))
            out.push_back(e);
    return out;
}

// The scorers of batches of eight.
std::vector<StageEvaluator> eightlaneevaluators()
{
    std::vector<StageEvaluator> out;
    for (StageEvaluator e : vectorevaluators())
        if (e != StageEvaluator::avx512)
            out.push_back(e);
    return out;
}

BatchScorer scorerof(StageEvaluator e)
{
    return e == StageEvaluator::avx2 ? batchscoresavx2 : batchscoressse2;
}

// Batches of lanes candidates of one level from windows, in order, short
// ones padded with their first candidate.
template <int lanes>
std::vector<CandidateBatchOf<lanes>> batchesof(const std::vector<Detection>& windows)
{
    std::vector<CandidateBatchOf<lanes>> out;
    for (size_t start = 0; start < windows.size();) {
        CandidateBatchOf<lanes> b;
        b.level = windows[start].level;
        int m = 0;
        while (m < lanes && start + m < windows.size() && windows[start + m].level == b.level) {
            b.x[m] = windows[start + m].x;
            b.y[m] = windows[start + m].y;
            b.norm[m] = windows[start + m].norm;
            ++m;
        }
        b.count = m;
        for (int k = m; k < lanes; ++k) {
            b.x[k] = b.x[0];
            b.y[k] = b.y[0];
            b.norm[k] = b.norm[0];
        }
        out.push_back(b);
        start += m;
    }
    return out;
}

// A small deterministic generator, the same on every platform.
class Random {
public:
    explicit Random(unsigned seed) : state_(seed) {}
    unsigned next()
    {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    // Uniform in lo .. hi.
    int in(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<unsigned>(hi - lo + 1)); }

private:
    unsigned state_;
};

// Every plane (not its margins) filled with Laplacian-like values: mostly
// small, some at the extremes of -1020 and 1020, some 0; every contrast plane
// that the level has with values from 0 to 16319.
void fillrandom(Blobspace& bs, Random& r)
{
    for (int k = 0; k < bs.levels; ++k) {
        const int n = bs.width[k] * bs.height[k];
        for (int i = 0; i < n; ++i) {
            const int kind = r.in(0, 9);
            bs.image[k][i] = static_cast<short>(kind == 0 ? 0 : kind == 1 ? (r.in(0, 1) ? 1020 : -1020)
                                                                       : r.in(-300, 300));
            const int contrast = r.in(0, 16319);
            if (bs.stdplane[k] != nullptr)
                bs.stdplane[k][i] = contrast;
        }
    }
}

// Windows on every scanned level in scan order, each with a random contrast:
// a random sample plus the four corner windows, whose coarse reads reach one
// column and one row past their planes.
std::vector<Detection> randomwindows(const Blobspace& bs, Random& r, int perlevel)
{
    std::vector<Detection> out;
    for (int level = 0; level + 9 < bs.levels; ++level) {
        const int lastx = bs.width[level] - 11;
        const int lasty = bs.height[level] - 11;
        if (lastx < 10 || lasty < 10)
            continue;
        std::vector<std::pair<int, int>> at = {{10, 10}, {lastx, 10}, {10, lasty}, {lastx, lasty}};
        for (int i = 0; i < perlevel; ++i)
            at.push_back({r.in(10, lastx), r.in(10, lasty)});
        std::sort(at.begin(), at.end(), [](const std::pair<int, int>& a, const std::pair<int, int>& b) {
            return a.second < b.second || (a.second == b.second && a.first < b.first);
        });
        for (const std::pair<int, int>& p : at) {
            // Some norms are powers of two, at which the edge table's
            // tests can land exactly on their thresholds.
            const int kind = r.in(0, 9);
            const int norm = kind == 0 ? 0 : kind == 1 ? 16319 : kind == 2 ? 1 << r.in(0, 13) : r.in(1, 16318);
            out.push_back(Detection{static_cast<short>(p.first), static_cast<short>(p.second),
                                    static_cast<short>(level), norm, -1});
        }
    }
    return out;
}

// A list that owns its records; the chain links every record whose flag in
// onchain is set, in index order, as earlier stages leave it (the others
// keep stale links).
struct OwnedList {
    DetectionList list;
    OwnedList(const std::vector<Detection>& records, const std::vector<bool>& onchain)
        : list{static_cast<int>(records.size()), new Detection[records.size()], 0, -1}
    {
        std::copy(records.begin(), records.end(), list.data);
        int last = -1;
        for (int i = 0; i < list.capacity; ++i) {
            list.data[i].next = (i + 7) % list.capacity;
            if (!onchain[i])
                continue;
            if (last < 0)
                list.first = i;
            else
                list.data[last].next = i;
            last = i;
            ++list.count;
        }
        if (last >= 0)
            list.data[last].next = -1;
    }
    OwnedList(const OwnedList& o) : list{o.list.capacity, new Detection[o.list.capacity], o.list.count, o.list.first}
    {
        std::copy(o.list.data, o.list.data + o.list.capacity, list.data);
    }
    OwnedList& operator=(const OwnedList&) = delete;
    ~OwnedList() { delete[] list.data; }
};

// Every field of every record, and first and count: what a stage may change
// and what it must leave.
void expectsamelist(const DetectionList& got, const DetectionList& want, const std::string& what)
{
    ASSERT_EQ(got.capacity, want.capacity) << what;
    EXPECT_EQ(got.first, want.first) << what;
    EXPECT_EQ(got.count, want.count) << what;
    for (int i = 0; i < want.capacity; ++i) {
        const Detection& a = got.data[i];
        const Detection& b = want.data[i];
        EXPECT_TRUE(a.x == b.x && a.y == b.y && a.level == b.level && a.norm == b.norm &&
                    a.next == b.next)
            << what << ": record " << i << " next " << a.next << " instead of " << b.next;
    }
}

// Tables beyond the compiled-in ones: stump tests that land exactly on their
// threshold (for a norm that is a power of two, thresh x norm equals v << 19
// when thresh is v x 2^19 / norm), thresholds and votes at their extremes,
// several rows on one pixel, every dlevel at its full reach.
std::vector<Stump> edgetable()
{
    const int reach[10] = {10, 8, 6, 5, 4, 3, 3, 2, 2, 1};
    std::vector<Stump> rows;
    for (int dlevel = 0; dlevel < 10; ++dlevel) {
        const int r = reach[dlevel];
        rows.push_back({dlevel, -r, -r, 0, -131072, 128378});
        rows.push_back({dlevel, -r, r, 48706, 123252, -130234});
        rows.push_back({dlevel, 0, 0, -39197, -130234, 131072});
        rows.push_back({dlevel, 0, 0, 64 * 100, 1000 + dlevel, -1000});  // v 100 at norm 8192
        rows.push_back({dlevel, 0, 0, 512 * 7, 77, -7});                 // v 7 at norm 1024
        rows.push_back({dlevel, r, -r, -32 * 300, 3, -3});               // v -300 at norm 16384
        rows.push_back({dlevel, r, r, 1, 11, -13});
    }
    return rows;
}

}  // namespace

// Lane by lane, every batch scorer gives the scalar scores: every compiled-in
// table and the edge table, on random planes, for full batches and for
// batches padded with their first candidate.
TEST(VectorEvaluators, BatchScoresEqualScalarScores)
{
    const std::vector<StageEvaluator> vectors = vectorevaluators();
    if (vectors.empty())
        GTEST_SKIP() << "no vector evaluator on this CPU or build";
    const std::vector<Stump> edge = edgetable();
    std::vector<const StageTable*> tables = {&stage1table};
    for (int i = 0; i < stagecount; ++i)
        tables.push_back(stagelist[i].table);
    const StageTable edgerows = {edge.data(), static_cast<int>(edge.size()), 0};
    tables.push_back(&edgerows);

    const bool wide = evaluatorsupported(StageEvaluator::avx512);
    Random r(12);
    for (const auto& size : {std::make_pair(64, 64), std::make_pair(97, 75), std::make_pair(40, 151)}) {
        Blobspace bs(size.first, size.second, 3, 5, 5, 2);
        fillrandom(bs, r);
        const std::vector<Detection> windows = randomwindows(bs, r, 40);
        for (const CandidateBatch& b : batchesof<batchlanes>(windows)) {
            for (const StageTable* t : tables) {
                int want[batchlanes];
                batchscoresscalar(&bs, *t, b, want);
                for (StageEvaluator e : eightlaneevaluators()) {
                    int got[batchlanes];
                    scorerof(e)(&bs, *t, b, got);
                    for (int k = 0; k < batchlanes; ++k)
                        ASSERT_EQ(got[k], want[k]) << evaluatorname(e) << " lane " << k << " level "
                                                   << b.level << " table of " << t->nrows << " rows";
                }
            }
        }
        if (!wide)
            continue;
        for (const WideCandidateBatch& b : batchesof<widebatchlanes>(windows)) {
            for (const StageTable* t : tables) {
                int want[widebatchlanes];
                int got[widebatchlanes];
                batchscoresscalar(&bs, *t, b, want);
                batchscoresavx512(&bs, *t, b, got);
                for (int k = 0; k < widebatchlanes; ++k)
                    ASSERT_EQ(got[k], want[k]) << "avx512 lane " << k << " level " << b.level << " table of "
                                               << t->nrows << " rows";
            }
        }
    }
}

// The AVX-512 scorer packs the rows of a table into lanes by plane line
// whatever their order: a table of layoutrows rows and more in random order,
// on a few lines of four planes, with lines of more than 32 rows, columns
// more than 32 apart on one line and one stump repeated 40 times, gives the
// scalar scores lane by lane and, through the walk, the scalar walk's list.
TEST(VectorEvaluators, PackedRowsInAnyOrderGiveTheScalarScores)
{
    if (!evaluatorsupported(StageEvaluator::avx512))
        GTEST_SKIP() << "no AVX-512 (F, BW, DQ, VL) on this CPU or build";
    Random r(21);
    const int reachx[4] = {35, 28, 22, 17};
    const int reachy[4] = {25, 20, 15, 12};
    std::vector<Stump> rows;
    for (int i = 0; i < layoutrows + 200; ++i) {
        const int d = r.in(0, 3);
        const int kind = r.in(0, 9);
        const int thresh = kind == 0 ? 0 : kind == 1 ? r.in(-40000, 40000) : r.in(-8000, 8000);
        rows.push_back({d, reachy[d] - 4 * r.in(0, reachy[d] / 2), r.in(-reachx[d], reachx[d]), thresh,
                        r.in(-131072, 131072), r.in(-131072, 131072)});
    }
    for (int i = 0; i < 40; ++i)
        rows.push_back({1, 0, 3, 700, 5000, -3000});
    for (size_t i = rows.size() - 1; i > 0; --i)
        std::swap(rows[i], rows[r.in(0, static_cast<int>(i))]);
    const StageTable t = {rows.data(), static_cast<int>(rows.size()), 0};
    std::unique_ptr<StageLayout> layout(new StageLayout);
    ASSERT_TRUE(layout->build(t));

    Blobspace bs(97, 75, 3, 5, 5, 2);
    fillrandom(bs, r);
    std::vector<Detection> windows;
    for (int y = 30; y <= 44; ++y)
        for (int x = 40; x <= 56; ++x)
            if (r.in(0, 2) != 0)
                windows.push_back(Detection{static_cast<short>(x), static_cast<short>(y), 0,
                                            r.in(0, 3) == 0 ? 1 << r.in(0, 13) : r.in(0, 16319), -1});
    std::vector<int> scores;
    for (const WideCandidateBatch& b : batchesof<widebatchlanes>(windows)) {
        int want[widebatchlanes];
        int got[widebatchlanes];
        batchscoresscalar(&bs, t, b, want);
        batchscoresavx512(&bs, t, b, got);
        for (int k = 0; k < widebatchlanes; ++k)
            ASSERT_EQ(got[k], want[k]) << "lane " << k << " at " << b.x[k] << ", " << b.y[k];
        scores.insert(scores.end(), want, want + b.count);
    }

    std::sort(scores.begin(), scores.end());
    const OwnedList start(windows, std::vector<bool>(windows.size(), true));
    for (int cutoff : {scores[scores.size() / 3], scores[scores.size() / 2] - 1}) {
        OwnedList want(start);
        OwnedList got(start);
        runstagescalar(&bs, &want.list, t, cutoff);
        runstagewith(StageEvaluator::avx512, &bs, &got.list, t, cutoff);
        expectsamelist(got.list, want.list, "cutoff " + std::to_string(cutoff));
    }
}

namespace {

// The scores that evaluator e's batch scorer gives a full batch of windows of
// level 0 side by side on row 30, from column 20 on, all with contrast norm.
std::vector<int> rowofwindows(StageEvaluator e, const Blobspace& bs, const StageTable& t, int norm)
{
    const int lanes = e == StageEvaluator::avx512 ? widebatchlanes : batchlanes;
    std::vector<Detection> row;
    for (int k = 0; k < lanes; ++k)
        row.push_back(Detection{static_cast<short>(20 + k), 30, 0, norm, -1});
    std::vector<int> got(lanes);
    if (e == StageEvaluator::avx512)
        batchscoresavx512(&bs, t, batchesof<widebatchlanes>(row)[0], got.data());
    else if (e == StageEvaluator::scalar)
        batchscoresscalar(&bs, t, batchesof<batchlanes>(row)[0], got.data());
    else
        scorerof(e)(&bs, t, batchesof<batchlanes>(row)[0], got.data());
    return got;
}

}  // namespace

// A stump test that lands exactly on its threshold does not hold, in every
// lane: norm x thresh equals v << 19 for the plane value under the window.
TEST(VectorEvaluators, TestsExactlyAtTheThresholdVoteBelow)
{
    const std::vector<StageEvaluator> vectors = vectorevaluators();
    if (vectors.empty())
        GTEST_SKIP() << "no vector evaluator on this CPU or build";
    Blobspace bs(64, 64, 3, 5, 5, 2);
    struct Case {
        int v, norm, thresh;
    };
    // v x 524288 == norm x thresh in every case.
    const Case cases[] = {{1, 128, 4096},     {100, 8192, 6400},  {-1020, 16384, -32640},
                          {-7, 1024, -3584}, {1020, 16, 33423360}, {0, 0, 5},
                          {0, 1000, 0},      {3, 12288, 128}};
    for (const Case& c : cases) {
        std::fill(bs.image[0], bs.image[0] + 64 * 64, static_cast<short>(c.v));
        const Stump row = {0, 0, 0, c.thresh, 1, -1};
        const StageTable t = {&row, 1, 0};
        EXPECT_EQ(rowofwindows(StageEvaluator::scalar, bs, t, c.norm)[0], -1);
        for (StageEvaluator e : vectors)
            for (int got : rowofwindows(e, bs, t, c.norm))
                EXPECT_EQ(got, -1) << evaluatorname(e) << " v " << c.v << " norm " << c.norm;
        // One above the value the test holds.
        std::fill(bs.image[0], bs.image[0] + 64 * 64, static_cast<short>(c.v + 1));
        for (StageEvaluator e : vectors) {
            if (c.norm * static_cast<long long>(c.thresh) < (c.v + 1) * 524288LL) {
                EXPECT_EQ(rowofwindows(e, bs, t, c.norm)[0], 1) << evaluatorname(e) << " v " << c.v + 1
                                                                << " norm " << c.norm;
            }
        }
    }
}

// The cutoff is strict in every evaluator and every lane: each candidate in
// turn gets the cutoff equal to its own scalar score (unlinked) and one below
// it (kept), on chains with gaps and across level changes; the whole list
// must come out as the scalar walk leaves it.
TEST(VectorEvaluators, ScoresExactlyAtTheCutoffAreUnlinked)
{
    const std::vector<StageEvaluator> vectors = vectorevaluators();
    if (vectors.empty())
        GTEST_SKIP() << "no vector evaluator on this CPU or build";
    Random r(34);
    Blobspace bs(80, 70, 3, 5, 5, 2);
    fillrandom(bs, r);
    const std::vector<Detection> windows = randomwindows(bs, r, 30);
    std::vector<bool> onchain(windows.size());
    for (size_t i = 0; i < windows.size(); ++i)
        onchain[i] = r.in(0, 4) != 0;
    const OwnedList start(windows, onchain);

    const StageTable* tables[] = {findstage(2)->table, findstage(7)->table, findstage(stagecount + 1)->table};
    for (const StageTable* t : tables) {
        std::vector<int> cutoffs;
        for (int i = 0; i < static_cast<int>(windows.size()); ++i) {
            if (!onchain[i])
                continue;
            const int s = stagescore(&bs, windows[i], *t);
            cutoffs.push_back(s);
            cutoffs.push_back(s - 1);
        }
        for (int cutoff : cutoffs) {
            OwnedList want(start);
            runstagescalar(&bs, &want.list, *t, cutoff);
            for (StageEvaluator e : vectors) {
                OwnedList got(start);
                runstagewith(e, &bs, &got.list, *t, cutoff);
                expectsamelist(got.list, want.list,
                               std::string(evaluatorname(e)) + " cutoff " + std::to_string(cutoff));
                if (HasFailure())
                    return;
            }
        }
    }
}

// The scan rows of the vector evaluators, with the runs of every length from
// 8 up (the last vector overlaps the one before) and contrasts on both sides
// of the gate, give the scalar values.
TEST(VectorEvaluators, ScanRowsEqualScalarScanRows)
{
    const std::vector<StageEvaluator> vectors = vectorevaluators();
    if (vectors.empty())
        GTEST_SKIP() << "no vector evaluator on this CPU or build";
    Random r(56);
    Blobspace bs(90, 90, 3, 5, 5, 2);
    fillrandom(bs, r);
    const int level = 3;
    const int w = bs.width[level];
    int* contrast = bs.stdplane[level];
    for (int i = 0; i < w * bs.height[level]; ++i)
        contrast[i] = r.in(0, 3) == 0 ? r.in(2509, 2514) : contrast[i];
    for (int cgate : {-500, 0, 2012}) {
        for (int row = 5; row < bs.height[level] - 5; row += 3) {
            for (int count = 8; count <= w - 10; ++count) {
                const int q = row * w + 5;
                std::vector<int> want(count), got(count);
                scanrowscalar(bs.image[level] + q, contrast + q, w, count, stage1table, cgate, want.data());
                for (StageEvaluator e : vectors) {
                    std::fill(got.begin(), got.end(), 12345);
                    scanrow(e, bs.image[level] + q, contrast + q, w, count, stage1table, cgate, got.data());
                    ASSERT_EQ(got, want) << evaluatorname(e) << " row " << row << " count " << count;
                }
            }
        }
    }
}

namespace {

struct ScanList {
    DetectionList list{0, nullptr, 0, -1};
    ~ScanList() { delete[] list.data; }
};

// The sample photo, scaled to w x h by nearest neighbour.
bool samplephoto(int w, int h, std::vector<unsigned char>& pixels)
{
    Graymap map;
    if (!readgraymap(std::string(TOVRINAL_SOURCE_DIR) + "/tools/sample/astronaut.pgm", map))
        return false;
    pixels.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[static_cast<size_t>(y) * w + x] =
                map.pixels[static_cast<size_t>(y * map.height / h) * map.width + x * map.width / w];
    return true;
}

// The pyramid of the sample photo scaled to w x h; null without the photo.
std::unique_ptr<Blobspace> samplepyramid(int w, int h)
{
    std::vector<unsigned char> pixels;
    if (!samplephoto(w, h, pixels))
        return nullptr;
    std::unique_ptr<Blobspace> bs(new Blobspace(w, h, 3, 5, 5, 2));
    bs->initialize(pixels.data(), imtype_gray8);
    return bs;
}

}  // namespace

// The whole cascade on real photos: the vector window scan appends the
// scalar scan's records, and after every stage the list is exactly the
// scalar walk's, records, links, first and count.
TEST(VectorEvaluators, CascadeOnThePhotoLeavesTheScalarLists)
{
    const std::vector<StageEvaluator> vectors = vectorevaluators();
    if (vectors.empty())
        GTEST_SKIP() << "no vector evaluator on this CPU or build";
    for (const auto& size : {std::make_pair(256, 256), std::make_pair(301, 217)}) {
        const std::unique_ptr<Blobspace> pyramid = samplepyramid(size.first, size.second);
        if (!pyramid)
            GTEST_SKIP() << "sample photo tools/sample/astronaut.pgm not found";
        Blobspace& bs = *pyramid;
        for (int cgate : {-500, 300}) {
            ScanList scalar;
            stage1with(StageEvaluator::scalar, &bs, &scalar.list, cgate);
            ASSERT_GT(scalar.list.count, 0);
            for (StageEvaluator e : vectors) {
                ScanList got;
                stage1with(e, &bs, &got.list, cgate);
                ASSERT_EQ(got.list.count, scalar.list.count) << evaluatorname(e);
                ASSERT_EQ(got.list.first, scalar.list.first) << evaluatorname(e);
                for (int i = 0; i < scalar.list.count; ++i) {
                    const Detection& a = got.list.data[i];
                    const Detection& b = scalar.list.data[i];
                    ASSERT_TRUE(a.x == b.x && a.y == b.y && a.level == b.level && a.norm == b.norm &&
                                a.next == b.next)
                        << evaluatorname(e) << " record " << i;
                }
            }

            // Stage by stage from the scalar scan, each vector walk and the
            // stage function itself against the scalar walk, each on a copy
            // of the same list.
            std::vector<bool> all(scalar.list.count, true);
            std::vector<Detection> records(scalar.list.data, scalar.list.data + scalar.list.count);
            OwnedList want(records, all);
            const int dgate = decisiongate(0.0f);
            for (int i = 0; i < stagecount && want.list.count > 0; ++i) {
                const StageEntry& stage = stagelist[i];
                const std::string name = "stage " + std::to_string(stage.number);
                const OwnedList before(want);
                runstagescalar(&bs, &want.list, *stage.table, listedcutoff(stage, dgate));
                OwnedList listed(before);
                stage.run(&bs, &listed.list, dgate);
                expectsamelist(listed.list, want.list, name);
                for (StageEvaluator e : vectors) {
                    OwnedList got(before);
                    runstagewith(e, &bs, &got.list, *stage.table, listedcutoff(stage, dgate));
                    expectsamelist(got.list, want.list, std::string(evaluatorname(e)) + " " + name);
                }
                if (HasFailure())
                    return;
            }
        }
    }
}

namespace {

// Each stage of the stage list over the whole chain, while candidates remain.
void stageafterstage(Blobspace* bs, DetectionList* list, int dgate)
{
    for (int i = 0; i < stagecount && list->count > 0; ++i)
        stagelist[i].run(bs, list, dgate);
}

// Piece lengths: a record each, lengths that do not divide the chain, the
// detector's, one piece for the whole chain and one longer than it.
std::vector<int> piecelengths(int chain)
{
    return {1, 2, 3, 7, 64, 1000, stagesegment, chain, chain + 5};
}

// Runs the pieces of every length over a copy of start and compares each
// with the stage-after-stage walk. With nonempty set, also checks that the
// fixture makes pieces that end empty and pieces that keep survivors at the
// short lengths, which is where a piece's tail or head meets unlinked records.
void expectpiecesleavethesamelist(Blobspace& bs, const OwnedList& start, int dgate,
                                  const std::string& what, bool nonempty)
{
    OwnedList want(start);
    stageafterstage(&bs, &want.list, dgate);
    if (nonempty) {
        ASSERT_GT(want.list.count, 0) << what;
        ASSERT_LT(want.list.count * 3, start.list.count) << what;
    }
    for (int length : piecelengths(start.list.count)) {
        OwnedList got(start);
        runstagesbysegment(&bs, &got.list, dgate, length);
        expectsamelist(got.list, want.list, what + ", pieces of " + std::to_string(length));
        if (::testing::Test::HasFailure())
            return;
    }
}

// detect against the scalar cascade of detectwith, each on fresh, zeroed
// storage of the detector's size.
void expectdetectleavesthescalarlist(Blobspace& bs, int dgate, const std::string& what)
{
    const int capacity = estimatecapacity(&bs);
    OwnedList want(std::vector<Detection>(capacity, Detection{0, 0, 0, 0, 0}), std::vector<bool>(capacity, false));
    OwnedList got(want);
    detectwith(StageEvaluator::scalar, &bs, &want.list, contrastgate(0.0f), dgate);
    detect(&bs, &got.list, contrastgate(0.0f), dgate);
    expectsamelist(got.list, want.list, what + ", detect");
}

}  // namespace

// On the sample photo, from the scan's chain and from one with gaps whose
// records off the chain hold stale links (some -1), at two thresholds: every
// piece length leaves the list of the stage-after-stage walk, and detect the
// list of the scalar cascade.
TEST(PiecewiseCascade, LeavesTheStageAfterStageListOnThePhoto)
{
    for (const auto& size : {std::make_pair(256, 256), std::make_pair(301, 217)}) {
        const std::unique_ptr<Blobspace> pyramid = samplepyramid(size.first, size.second);
        if (!pyramid)
            GTEST_SKIP() << "sample photo tools/sample/astronaut.pgm not found";
        Blobspace& bs = *pyramid;
        ScanList scan;
        stage1with(fastestevaluator(), &bs, &scan.list, contrastgate(0.0f));
        ASSERT_GT(scan.list.count, 0);
        const std::vector<Detection> records(scan.list.data, scan.list.data + scan.list.count);
        Random r(78);
        std::vector<bool> gaps(records.size());
        for (size_t i = 0; i < records.size(); ++i)
            gaps[i] = r.in(0, 3) != 0;
        OwnedList gapped(records, gaps);
        for (int i = 0; i < gapped.list.capacity; i += 5)
            if (!gaps[i])
                gapped.list.data[i].next = -1;

        for (float dthresh : {0.0f, 10.0f}) {
            const int dgate = decisiongate(dthresh);
            const std::string what = std::to_string(size.first) + " x " + std::to_string(size.second) +
                                     " dthresh " + std::to_string(dthresh);
            expectpiecesleavethesamelist(bs, OwnedList(records, std::vector<bool>(records.size(), true)),
                                         dgate, what, true);
            expectpiecesleavethesamelist(bs, gapped, dgate, what + " with gaps", true);
            if (HasFailure())
                return;

            expectdetectleavesthescalarlist(bs, dgate, what);
        }
    }
}

// At 1280 x 960 the chain of the scan spans dozens of pieces of the
// detector's length; detect still leaves the scalar cascade's list.
TEST(PiecewiseCascade, DetectOnALongChainLeavesTheScalarList)
{
    const std::unique_ptr<Blobspace> pyramid = samplepyramid(1280, 960);
    if (!pyramid)
        GTEST_SKIP() << "sample photo tools/sample/astronaut.pgm not found";
    Blobspace& bs = *pyramid;
    ScanList scan;
    stage1with(fastestevaluator(), &bs, &scan.list, contrastgate(0.0f));
    ASSERT_GT(scan.list.count, 16 * stagesegment);
    expectdetectleavesthescalarlist(bs, decisiongate(0.0f), "1280 x 960");
}

// Synthetic lists: on zero planes stage 2 unlinks every record, so each
// record keeps its link to the next one, across every piece boundary, and the
// list ends empty; on random planes few records survive, so many pieces end
// empty at different stages. The chains have gaps and stale links.
TEST(PiecewiseCascade, LeavesTheStageAfterStageListOnSyntheticLists)
{
    Random r(90);
    for (bool zero : {true, false}) {
        Blobspace bs(97, 75, 3, 5, 5, 2);
        if (zero)
            zeroplanes(bs);
        else
            fillrandom(bs, r);
        const std::vector<Detection> windows = randomwindows(bs, r, 60);
        std::vector<bool> onchain(windows.size());
        for (size_t i = 0; i < windows.size(); ++i)
            onchain[i] = r.in(0, 2) != 0;
        const OwnedList start(windows, onchain);
        const std::string what = zero ? "zero planes" : "random planes";
        if (zero) {
            OwnedList got(start);
            runstagesbysegment(&bs, &got.list, decisiongate(0.0f), 3);
            EXPECT_EQ(got.list.first, -1);
            EXPECT_EQ(got.list.count, 0);
            for (int i = 0; i < got.list.capacity; ++i)
                EXPECT_EQ(got.list.data[i].next, start.list.data[i].next) << "record " << i;
        }
        for (float dthresh : {0.0f, 10.0f})
            expectpiecesleavethesamelist(bs, start, decisiongate(dthresh), what, false);
    }
}
