// The positive pool: the same windows for a seed whatever the thread count,
// on the geometry asked for, and other windows for another seed.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>

#include "tools/train/positivepool.h"

#ifdef _OPENMP
#include <omp.h>
#endif

TEST(PositivePool, RepeatsForASeed)
{
    struct stat st;
    if (stat((std::string(TOVRINAL_DATA) + "/faces/lfw.csv").c_str(), &st) != 0)
        GTEST_SKIP() << "no data folder at " << TOVRINAL_DATA;
    PoolOptions o;
    o.maxfaces = 24;
    std::string error;
    WindowSet a, b, c;
    PoolStats sa, sb, sc;
#ifdef _OPENMP
    const int before = omp_get_max_threads();
    omp_set_num_threads(1);
#endif
    ASSERT_TRUE(buildpositivepool(TOVRINAL_DATA, o, a, sa, error)) << error;
#ifdef _OPENMP
    omp_set_num_threads(before);
#endif
    ASSERT_TRUE(buildpositivepool(TOVRINAL_DATA, o, b, sb, error)) << error;
    ASSERT_GT(a.count(), 24);
    EXPECT_EQ(a.values, b.values);
    EXPECT_EQ(a.norm, b.norm);
    bool photofaces = false;
    for (const WindowInfo& w : a.info) {
        photofaces |= w.source == source_300w;
        EXPECT_LT(w.variant, w.source == source_300w ? o.photosamples : o.samples);
    }
    EXPECT_TRUE(photofaces);
    o.seed = 2;
    ASSERT_TRUE(buildpositivepool(TOVRINAL_DATA, o, c, sc, error)) << error;
    EXPECT_NE(a.values, c.values);
}

TEST(PositivePool, PhotoCanvasPhaseMovesTheCutAroundTheFace)
{
    // Eye distance 20 at ratio 2.25 asks for level-3 windows, whose coarsest
    // plane has pixels of 2^4 = 16 canvas pixels: the phases move the cut by
    // up to half of one either way, and the eyes move against it.
    Photo p;
    p.width = p.height = 400;
    p.pixels.assign(400 * 400, 90);
    FaceRecord face{};
    face.lex = 190;
    face.ley = 200;
    face.rex = 210;
    face.rey = 200;
    for (int r = 198; r <= 202; ++r)
        for (int c = 188; c <= 192; ++c)
            p.pixels[r * 400 + c] = 250;
    CanvasFace centred, moved;
    const Photo a = photocanvas(p, face, 20, 2.25, false, centred);
    const struct {
        double phasex, phasey, dx, dy;
    } cases[] = {{0.5, 0.5, 0, 0}, {1.0, 0.0, -8, 8}, {0.0, 0.75, 8, -4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "phases " << c.phasex << ", " << c.phasey);
        const Photo b = photocanvas(p, face, 20, 2.25, false, moved, false, c.phasex, c.phasey);
        EXPECT_EQ(b.width, a.width);
        EXPECT_NEAR(moved.lex - centred.lex, c.dx, 0.5);
        EXPECT_NEAR(moved.ley - centred.ley, c.dy, 0.5);
        EXPECT_EQ(b.at(static_cast<int>(std::lround(moved.lex)), static_cast<int>(std::lround(moved.ley))), 250);
    }
}
