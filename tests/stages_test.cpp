// The compiled-in tables of stages 1 to 4, the stage list, the reads that
// fall past a plane's edge, and a cross-check of the cached scan and the
// chain walk against a plain evaluation of every window on a real photo.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "detector/evaluator/stagewalk.h"
#include "detector/stagecutoffs.h"
#include "detector/stagelist.h"
#include "detector/stages.h"
#include "pyramid/blobspace.h"
#include "zeroplanes.h"
#include "graymap.h"

namespace {

void fillplanes(Blobspace& bs, short v)
{
    for (int k = 0; k < bs.levels; ++k)
        std::fill(bs.image[k], bs.image[k] + bs.width[k] * bs.height[k], v);
}

const StageTable* tableofstage(int n)
{
    const StageTable* tables[] = {&stage1table, &stage2table, &stage3table, &stage4table};
    return tables[n - 1];
}

// Row counts, cutoffs, order, and the column sums of the fields that the
// uniform-plane scores below do not check.
TEST(StageTables, SizesCutoffsAndOrder)
{
    struct Case {
        int rows, dlevels, dys, dxs, threshes;
    };
    const Case cases[] = {
        {27, 81, -12, -65, -18120},
        {21, 81, -2, -58, -23553},
        {45, 140, -20, -110, -47975},
        {85, 245, -8, -163, -87425},
    };
    for (int n = 1; n <= 4; ++n) {
        const StageTable& t = *tableofstage(n);
        const Case& c = cases[n - 1];
        EXPECT_EQ(t.nrows, c.rows) << "stage " << n;
        EXPECT_EQ(t.cutoff, stagecutoff(n)) << "stage " << n;
        int sums[4] = {0, 0, 0, 0};
        for (int i = 0; i < t.nrows; ++i) {
            sums[0] += t.rows[i].dlevel;
            sums[1] += t.rows[i].dy;
            sums[2] += t.rows[i].dx;
            sums[3] += t.rows[i].thresh;
        }
        EXPECT_EQ(sums[0], c.dlevels) << "stage " << n;
        EXPECT_EQ(sums[1], c.dys) << "stage " << n;
        EXPECT_EQ(sums[2], c.dxs) << "stage " << n;
        EXPECT_EQ(sums[3], c.threshes) << "stage " << n;
        for (int i = 1; i < t.nrows; ++i) {
            const Stump& a = t.rows[i - 1];
            const Stump& b = t.rows[i];
            EXPECT_TRUE(a.dlevel < b.dlevel || (a.dlevel == b.dlevel && a.dy < b.dy) ||
                        (a.dlevel == b.dlevel && a.dy == b.dy && a.dx <= b.dx))
                << "stage " << n << " row " << i + 1;
        }
    }
    const int cutoffs[24] = {-153990, -186399, -220139, -262114, -279393, -450780,
                             -458715, -418366, -435840, -447080, -411749, -506779,
                             -474606, -546001, -622090, -612645, -670343, -734069,
                             -837387, -819598, -844738, -752659, -743024, -727941};
    for (int n = 1; n <= 24; ++n)
        EXPECT_EQ(stagecutoff(n), cutoffs[n - 1]) << "stage " << n;
}

TEST(StageTables, StageListRunsItsStagesInCascadeOrder)
{
    ASSERT_GE(stagecount, 3);
    for (int i = 0; i < stagecount; ++i) {
        EXPECT_EQ(stagelist[i].number, i + 2);
        EXPECT_EQ(findstage(i + 2), &stagelist[i]);
    }
    for (int n = 2; n <= 4; ++n)
        EXPECT_EQ(findstage(n)->table, tableofstage(n));
    EXPECT_EQ(findstage(1), nullptr);
    EXPECT_EQ(findstage(stagecount + 2), nullptr);
}

// Three plane states that fix the score from the table alone: zero planes
// with norm 0 (no test holds: the sum of below), zero planes with norm above
// 0 (exactly the rows with negative thresh hold), and planes of 1000 (every
// test holds: the sum of above). The sums check every vote of the tables.
TEST(StageTables, ScoresOfUniformPlanes)
{
    struct Case {
        int stage, nonehold, negativethresh, allhold;
    };
    const Case cases[] = {
        {1, -637408, -563847, -30046},
        {2, -392777, -542689, 117171},
        {3, -712186, -632073, 7471},
        {4, -1088233, -855926, -388219},
    };
    for (const Case& c : cases) {
        const StageTable& t = *tableofstage(c.stage);
        Blobspace bs(64, 64, 3, 5, 5, 2);
        zeroplanes(bs);
        ASSERT_EQ(bs.levels, 12);
        Detection d = {32, 30, 0, 0, -1};
        EXPECT_EQ(stagescore(&bs, d, t), c.nonehold) << "stage " << c.stage;
        d.norm = 4096;
        EXPECT_EQ(stagescore(&bs, d, t), c.negativethresh) << "stage " << c.stage;
        fillplanes(bs, 1000);
        d.norm = 16319;
        EXPECT_EQ(stagescore(&bs, d, t), c.allhold) << "stage " << c.stage;

        // The stage function itself keeps a candidate exactly when its score
        // is above its cutoff.
        const StageEntry* e = findstage(c.stage);
        if (!e)
            continue;
        for (short v : {0, 1000}) {
            fillplanes(bs, v);
            for (int norm : {0, 4096}) {
                Detection rec = {32, 30, 0, norm, -1};
                DetectionList list{1, &rec, 1, 0};
                const bool kept = stagescore(&bs, rec, t) > t.cutoff;
                e->run(&bs, &list, 0);
                EXPECT_EQ(list.count, kept ? 1 : 0) << "stage " << c.stage;
                EXPECT_EQ(list.first, kept ? 0 : -1) << "stage " << c.stage;
            }
        }
    }
}

// A one-row table made of row r (1-based) of a stage.
StageTable onerow(const StageTable& t, int r)
{
    return StageTable{&t.rows[r - 1], 1, 0};
}

// Stage 3's rows 44 and 45 test one pixel (dlevel 9, dy 1, dx 1) with two
// thresholds; stage 4's row 74 (thresh 0) tests only the sign of its pixel.
TEST(StageTables, RowsOnOnePixelAndSignRows)
{
    Blobspace bs(64, 64, 3, 5, 5, 2);
    zeroplanes(bs);
    const Detection base = {32, 30, 0, 4096, -1};
    struct Case {
        int stage, row, dlevel, dy, dx, value, norm, vote;
    };
    const Case cases[] = {
        {3, 44, 9, 1, 1, 0, 4096, -12899},     {3, 45, 9, 1, 1, 0, 4096, -7320},
        {3, 44, 9, 1, 1, 116, 4096, -12899},   {3, 45, 9, 1, 1, 116, 4096, 74522},
        {3, 45, 9, 1, 1, 115, 4096, -7320},    {3, 44, 9, 1, 1, -76, 4096, 55511},
        {3, 45, 9, 1, 1, -76, 4096, -7320},    {3, 44, 9, 1, 1, -75, 4096, -12899},
        {4, 74, 6, 2, -3, 1, 0, -21483},       {4, 74, 6, 2, -3, 1, 16319, -21483},
        {4, 74, 6, 2, -3, 1020, 4096, -21483}, {4, 74, 6, 2, -3, 0, 0, 17818},
        {4, 74, 6, 2, -3, 0, 16319, 17818},    {4, 74, 6, 2, -3, -1, 4096, 17818},
        {4, 74, 6, 2, -3, -1020, 0, 17818},
    };
    for (const Case& c : cases) {
        const StageTable t = onerow(*tableofstage(c.stage), c.row);
        const Stump& s = t.rows[0];
        ASSERT_EQ(s.dlevel, c.dlevel);
        ASSERT_EQ(s.dy, c.dy);
        ASSERT_EQ(s.dx, c.dx);
        const int level = base.level + c.dlevel;
        const int x = bs.scalemap[c.dlevel][base.x] + c.dx;
        const int y = bs.scalemap[c.dlevel][base.y] + c.dy;
        ASSERT_TRUE(x >= 0 && x < bs.width[level] && y >= 0 && y < bs.height[level]);
        bs.image[level][y * bs.width[level] + x] = static_cast<short>(c.value);
        Detection d = base;
        d.norm = c.norm;
        EXPECT_EQ(stagescore(&bs, d, t), c.vote)
            << "stage " << c.stage << " row " << c.row << " value " << c.value;
    }
}

// In a 39 x 39 image level 9 is 5 x 5. Stage 2's last row (dlevel 9, dy 1,
// dx 1) reads one column past row 2 for the level-0 window (28, 10), which is
// the first pixel of row 3, and one row past the plane for (10, 28), which is
// the zeroed margin. With norm 4096 a value of -1000 votes below (50073) and
// 0 votes above (-16402). Stages 3 and 4 end with a row on the same pixel.
TEST(StageTables, ReadsPastThePlaneEdge)
{
    Blobspace bs(39, 39, 3, 5, 5, 2);
    zeroplanes(bs);
    ASSERT_EQ(bs.levels, 12);
    ASSERT_EQ(bs.width[9], 5);
    ASSERT_EQ(bs.height[9], 5);
    const StageTable last = onerow(stage2table, 21);
    for (int n = 2; n <= 4; ++n) {
        const Stump& s = tableofstage(n)->rows[tableofstage(n)->nrows - 1];
        EXPECT_TRUE(s.dlevel == 9 && s.dy == 1 && s.dx == 1) << "stage " << n;
    }
    short* level9 = bs.image[9];

    // Every pixel but row 3, column 0 is positive.
    std::fill(level9, level9 + 25, 1000);
    level9[3 * 5 + 0] = -1000;
    EXPECT_EQ(stagescore(&bs, Detection{28, 10, 0, 4096, -1}, last), 50073);

    // Every pixel is negative; only the margin reads 0.
    std::fill(level9, level9 + 25, -1000);
    EXPECT_EQ(stagescore(&bs, Detection{10, 28, 0, 4096, -1}, last), -16402);
    EXPECT_EQ(stagescore(&bs, Detection{28, 10, 0, 4096, -1}, last), 50073);
}

// The photo scaled by bilinear interpolation to sw x sh and placed at (ox, oy)
// on a w x h canvas of gray 90.
std::vector<unsigned char> scaledpadded(const std::vector<unsigned char>& src, int srcw, int srch,
                                        int sw, int sh, int ox, int oy, int w, int h)
{
    std::vector<unsigned char> out(static_cast<size_t>(w) * h, 90);
    for (int y = 0; y < sh; ++y) {
        const double fy = (y + 0.5) * srch / sh - 0.5;
        const int y0 = std::max(0, std::min(srch - 2, static_cast<int>(fy)));
        const double ay = std::max(0.0, std::min(1.0, fy - y0));
        for (int x = 0; x < sw; ++x) {
            const double fx = (x + 0.5) * srcw / sw - 0.5;
            const int x0 = std::max(0, std::min(srcw - 2, static_cast<int>(fx)));
            const double ax = std::max(0.0, std::min(1.0, fx - x0));
            const unsigned char* p = &src[static_cast<size_t>(y0) * srcw + x0];
            const double v = (1 - ay) * ((1 - ax) * p[0] + ax * p[1]) +
                             ay * ((1 - ax) * p[srcw] + ax * p[srcw + 1]);
            out[static_cast<size_t>(oy + y) * w + ox + x] = static_cast<unsigned char>(v + 0.5);
        }
    }
    return out;
}

// Score of one window read straight from the definition: every row on its own
// plane, with the full index formula and exact products.
int plainscore(const Blobspace& bs, int level, int x, int y, int norm, const StageTable& t)
{
    int score = 0;
    for (int i = 0; i < t.nrows; ++i) {
        const Stump& s = t.rows[i];
        const int p = level + s.dlevel;
        const int mx = bs.scalemap[s.dlevel][x];
        const int my = bs.scalemap[s.dlevel][y];
        const long long v = bs.image[p][(my + s.dy) * bs.width[p] + (mx + s.dx)];
        score += v * 524288 > static_cast<long long>(norm) * s.thresh ? s.above : s.below;
    }
    return score;
}

// The windows that pass stages 1 to laststage (the last one at dgate 0), each
// window on its own: no cache, no chain. Each entry is (level, x, y, norm).
std::vector<std::vector<int>> plainsurvivors(const Blobspace& bs, int cgate, int laststage)
{
    std::vector<std::vector<int>> out;
    for (int level = 0; level + 9 < bs.levels; ++level) {
        const int c = level + 3;
        for (int y = 10; y < bs.height[level] - 10; ++y) {
            for (int x = 10; x < bs.width[level] - 10; ++x) {
                const int n = bs.stdplane[c][bs.scalemap[3][y] * bs.width[c] + bs.scalemap[3][x]];
                if (cgate + n <= 2011)
                    continue;
                bool pass = true;
                for (int stage = 1; stage <= laststage && pass; ++stage) {
                    const StageTable& t = stage == 1 ? stage1table : *findstage(stage)->table;
                    pass = plainscore(bs, level, x, y, n, t) > t.cutoff;
                }
                if (pass)
                    out.push_back({level, x, y, n});
            }
        }
    }
    return out;
}

struct Chained {
    std::vector<std::vector<int>> windows;
    int afterstage1;
};

Chained cascadesurvivors(Blobspace& bs, int cgate, int laststage)
{
    DetectionList list{0, nullptr, 0, -1};
    stage1(&bs, &list, cgate, nullptr, nullptr, nullptr, nullptr);
    Chained out;
    out.afterstage1 = list.count;
    for (int i = 0; i < stagecount && stagelist[i].number <= laststage && list.count > 0; ++i)
        stagelist[i].run(&bs, &list, 0);
    if (list.count > 0) {
        for (int i = list.first; i >= 0; i = list.data[i].next) {
            const Detection& d = list.data[i];
            out.windows.push_back({d.level, d.x, d.y, d.norm});
        }
    }
    EXPECT_EQ(static_cast<int>(out.windows.size()), list.count);
    delete[] list.data;
    return out;
}

TEST(StageCascade, CachedScanAndWalkMatchPlainEvaluationOnPhoto)
{
    const std::string path = std::string(TOVRINAL_SOURCE_DIR) + "/tools/sample/astronaut.pgm";
    Graymap map;
    if (!readgraymap(path, map))
        GTEST_SKIP() << "sample photo not readable: " << path;
    const int w = map.width, h = map.height;
    const std::vector<unsigned char>& photo = map.pixels;
    ASSERT_EQ(w, 256);
    ASSERT_EQ(h, 256);

    struct Variant {
        const char* name;
        int w, h;
        std::vector<unsigned char> pixels;
        int cgate;
    };
    const Variant variants[] = {
        {"photo", w, h, photo, -500},
        {"scaledpadded", 331, 290, scaledpadded(photo, w, h, 301, 263, 17, 9, 331, 290), -500},
        {"loosegate", 203, 171, scaledpadded(photo, w, h, 203, 171, 0, 0, 203, 171), 500},
    };
    for (const Variant& v : variants) {
        Blobspace bs(v.w, v.h, 3, 5, 5, 2);
        bs.initialize(v.pixels.data(), imtype_gray8);
        // The given stages 1 to 4 leave plenty of windows; the whole cascade
        // must agree as well, however few it keeps.
        for (int laststage : {4, stagecount + 1}) {
            const std::vector<std::vector<int>> plain = plainsurvivors(bs, v.cgate, laststage);
            const Chained got = cascadesurvivors(bs, v.cgate, laststage);
            EXPECT_GT(got.afterstage1, static_cast<int>(plain.size())) << v.name;
            if (laststage == 4) {
                EXPECT_FALSE(plain.empty()) << v.name;
            }
            EXPECT_EQ(got.windows, plain) << v.name << " up to stage " << laststage;
        }
    }
}

}  // namespace
