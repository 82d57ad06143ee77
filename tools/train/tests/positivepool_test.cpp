// The positive pool: the same windows for a seed whatever the thread count,
// on the geometry asked for, and other windows for another seed.

#include <gtest/gtest.h>

#include <sys/stat.h>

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
