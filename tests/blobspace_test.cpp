// Image pyramid: level sizes, contrast range, scale maps, plane layout and
// the order in which initialize fills the planes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "pyramid/blobspace.h"
#include "pyramid/blobspacecore.h"

namespace {

std::vector<unsigned char> graybytes(int w, int h, std::uint32_t seed)
{
    std::vector<unsigned char> p(static_cast<std::size_t>(w) * h + 1);
    for (unsigned char& v : p) {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<unsigned char>(seed >> 24);
    }
    return p;
}

// Every element of a plane's allocation outside the plane itself is zero,
// and the plane starts 4 x width + 36 elements into its allocation.
template <class T>
void expectmarginszero(const T* buf, const T* plane, int w, int h, const char* what, int k)
{
    SCOPED_TRACE(::testing::Message() << what << " level " << k << " (" << w << " x " << h << ")");
    ASSERT_EQ(plane - buf, 4 * static_cast<std::ptrdiff_t>(w) + 36);
    const std::ptrdiff_t total = static_cast<std::ptrdiff_t>(w + 8) * (h + 8);
    const std::ptrdiff_t begin = plane - buf;
    const std::ptrdiff_t end = begin + static_cast<std::ptrdiff_t>(w) * h;
    for (std::ptrdiff_t i = 0; i < total; ++i)
        if (i < begin || i >= end) {
            ASSERT_EQ(buf[i], 0) << "element " << i;
        }
}

// Levels below stdfirst have no contrast plane.
void expectallmarginszero(const Blobspace& bs)
{
    for (int k = 0; k < bs.levels; ++k) {
        expectmarginszero(bs.imagebuf[k], bs.image[k], bs.width[k], bs.height[k], "image", k);
        if (k < bs.stdfirst) {
            EXPECT_EQ(bs.stdbuf[k], nullptr) << "level " << k;
            EXPECT_EQ(bs.stdplane[k], nullptr) << "level " << k;
        } else {
            expectmarginszero(bs.stdbuf[k], bs.stdplane[k], bs.width[k], bs.height[k], "contrast", k);
        }
    }
}

// Every contrast plane element that initialize does not write is zero from
// the start: all of a plane above stdlast, and within stdry rows and stdrx
// columns of the border up to stdlast.
void expectcontrastborderszero(const Blobspace& bs)
{
    for (int k = bs.stdfirst; k < bs.levels; ++k) {
        SCOPED_TRACE(::testing::Message() << "contrast level " << k);
        const int lw = bs.width[k], lh = bs.height[k];
        for (int y = 0; y < lh; ++y)
            for (int x = 0; x < lw; ++x) {
                const bool written = k <= bs.stdlast && x >= bs.stdrx && x < lw - bs.stdrx &&
                                     y >= bs.stdry && y < lh - bs.stdry;
                if (!written) {
                    ASSERT_EQ(bs.stdplane[k][y * lw + x], 0) << "(" << x << ", " << y << ")";
                }
            }
    }
}

}  // namespace

TEST(Blobspace, LevelSizesAndContrastRange)
{
    struct Case {
        int w, h;
        int octaves;
        std::vector<int> widths, heights;
        int stdlast;
    };
    const std::vector<int> w240 = {240, 190, 151, 120, 95, 76, 60, 48, 38, 30, 24, 19, 15, 12, 10, 8, 6, 5};
    const std::vector<int> h320 = {320, 254, 202, 160, 127, 101, 80, 64, 51, 40, 32, 26, 20, 16, 13, 10, 8, 7};
    const Case cases[] = {
        {240, 320, 6, w240, h320, 13},
        {320, 240, 6, h320, w240, 13},
        {640, 480, 7,
         {640, 508, 403, 320, 254, 202, 160, 127, 101, 80, 64, 51, 40, 32, 26, 20, 16, 13, 10, 8, 7},
         {480, 381, 302, 240, 191, 151, 120, 96, 76, 60, 48, 38, 30, 24, 19, 15, 12, 10, 8, 6, 5},
         16},
        {100, 100, 5,
         {100, 79, 63, 50, 40, 32, 25, 20, 16, 13, 10, 8, 7, 5, 4},
         {100, 79, 63, 50, 40, 32, 25, 20, 16, 13, 10, 8, 7, 5, 4},
         9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h);
        Blobspace bs(c.w, c.h, 3, 5, 5, 2);
        EXPECT_EQ(bs.octaves, c.octaves);
        EXPECT_EQ(bs.scales, 3);
        ASSERT_EQ(bs.levels, 3 * c.octaves);
        ASSERT_EQ(static_cast<int>(c.widths.size()), bs.levels);
        EXPECT_EQ(std::vector<int>(bs.width, bs.width + bs.levels), c.widths);
        EXPECT_EQ(std::vector<int>(bs.height, bs.height + bs.levels), c.heights);
        EXPECT_TRUE(bs.usestd);
        EXPECT_EQ(bs.stdrx, 5);
        EXPECT_EQ(bs.stdry, 5);
        EXPECT_EQ(bs.stdfirst, 2);
        EXPECT_EQ(bs.stdlast, c.stdlast);
        expectallmarginszero(bs);
        expectcontrastborderszero(bs);
    }
}

// Octaves follow the smaller side; 38 is the first size with the ten levels
// that the window scan needs.
TEST(Blobspace, OctaveCountFollowsTheSmallerSide)
{
    const int cases[][3] = {
        // w, h, octaves
        {37, 37, 3}, {37, 500, 3}, {500, 37, 3}, {38, 38, 4}, {38, 900, 4}, {900, 38, 4},
        {8, 8, 1},   {1, 1, 1},    {8, 200, 1},  {9, 9, 2},   {0, 50, 1},  {50, 0, 1},
    };
    for (const auto& c : cases) {
        Blobspace bs(c[0], c[1], 3, 5, 5, 2);
        EXPECT_EQ(bs.octaves, c[2]) << c[0] << " x " << c[1];
        EXPECT_EQ(bs.levels, 3 * c[2]) << c[0] << " x " << c[1];
    }
}

TEST(Blobspace, EmptyImageKeepsMarginsAndWritesNothing)
{
    const int sizes[][2] = {{0, 50}, {50, 0}, {0, 0}};
    for (const auto& sz : sizes) {
        SCOPED_TRACE(::testing::Message() << sz[0] << " x " << sz[1]);
        Blobspace bs(sz[0], sz[1], 3, 5, 5, 2);
        ASSERT_EQ(bs.levels, 3);
        for (int k = 0; k < 3; ++k)
            EXPECT_TRUE(bs.width[k] == 0 || bs.height[k] == 0) << "level " << k;
        EXPECT_EQ(bs.stdlast, 2);  // no level holds the window
        const unsigned char unused = 99;
        bs.initialize(&unused, imtype_gray8);
        expectallmarginszero(bs);
        expectcontrastborderszero(bs);
    }
}

TEST(Blobspace, ScaleMaps)
{
    Blobspace bs(240, 320, 3, 5, 5, 2);
    EXPECT_EQ(bs.scalemap[1][229], 182);
    EXPECT_EQ(bs.scalemap[3][5], 3);
    const int tens[10] = {10, 8, 6, 5, 4, 3, 3, 2, 2, 1};
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(bs.scalemap[k][10], tens[k]) << "offset " << k;
    for (int i = 0; i < 320; ++i) {  // the table covers the longer side
        ASSERT_EQ(bs.scalemap[0][i], i);
        ASSERT_EQ(bs.scalemap[3][i], (i + 1) / 2) << "coordinate " << i;
        ASSERT_EQ(bs.scalemap[6][i], (i + 2) / 4) << "coordinate " << i;
    }

    // The product is rounded to single precision before 0.5 is added: a
    // double product would give one less at these coordinates.
    Blobspace wide(4400, 1, 3, 5, 5, 2);
    EXPECT_EQ(wide.scalemap[1][3032], 2407);
    EXPECT_EQ(wide.scalemap[2][4309], 2715);
}

// 3032 x 0.7937... is 2406.4999... in double precision: level 1 is 2406 wide
// and resize fills each of its rows, up to the last column.
TEST(Blobspace, LevelWidthFormedInDoublePrecision)
{
    const int w = 3032, h = 12;
    Blobspace bs(w, h, 3, 5, 5, 2);
    ASSERT_EQ(bs.width[1], 2406);
    ASSERT_EQ(bs.height[1], 10);

    std::vector<unsigned char> flat(w * h, 200);
    bs.initialize(flat.data(), imtype_gray8);
    const short* p = bs.image[1];
    for (int y = 0; y < bs.height[1]; ++y) {
        ASSERT_EQ(p[y * 2406], 200) << "row " << y;
        ASSERT_EQ(p[y * 2406 + 2405], 200) << "row " << y;
    }
    expectallmarginszero(bs);
}

TEST(Blobspace, PlaneLayoutAfterInitialize)
{
    const int w = 240, h = 320;
    Blobspace bs(w, h, 3, 5, 5, 2);
    std::vector<unsigned char> pixels = graybytes(w, h, 5);
    bs.initialize(pixels.data(), imtype_gray8);

    // Level 1: one past the last column is the next row's first pixel, and
    // the row below the last row reads 0.
    const short* p = bs.image[1];
    ASSERT_EQ(bs.width[1], 190);
    ASSERT_EQ(bs.height[1], 254);
    for (int y = 0; y + 1 < 254; ++y)
        ASSERT_EQ(&p[y * 190 + 190], &p[(y + 1) * 190]);
    for (int x = 0; x <= 190; ++x)
        ASSERT_EQ(p[254 * 190 + x], 0) << "column " << x;

    expectallmarginszero(bs);

    // Value ranges: gray border, Laplacian interior, contrast 0 near the
    // border and outside the contrast levels.
    for (int k = 0; k < bs.levels; ++k) {
        SCOPED_TRACE(::testing::Message() << "level " << k);
        const int lw = bs.width[k], lh = bs.height[k];
        for (int y = 0; y < lh; ++y)
            for (int x = 0; x < lw; ++x) {
                int v = bs.image[k][y * lw + x];
                bool border = x == 0 || y == 0 || x == lw - 1 || y == lh - 1;
                ASSERT_GE(v, border ? 0 : -1020);
                ASSERT_LE(v, border ? 255 : 1020);
                if (k < bs.stdfirst)
                    continue;  // no contrast plane
                int c = bs.stdplane[k][y * lw + x];
                bool computed = k >= bs.stdfirst && k <= bs.stdlast && x >= 5 && x < lw - 5 &&
                                y >= 5 && y < lh - 5;
                if (computed) {
                    ASSERT_GE(c, 0);
                    ASSERT_LE(c, 16319);
                } else {
                    ASSERT_EQ(c, 0) << "(" << x << ", " << y << ")";
                }
            }
    }
}

// Reference pyramid from the primitives: all gray levels first, contrast on
// the gray values, Laplacian last. Reordering any step in initialize (contrast
// or halving from a filtered plane, filtering twice) changes some plane.
TEST(Blobspace, InitializeFiltersEachLevelOnceFromGrayValues)
{
    const int sizes[][2] = {{240, 320}, {61, 47}, {38, 38}};
    for (const auto& sz : sizes) {
        const int w = sz[0], h = sz[1];
        SCOPED_TRACE(::testing::Message() << w << " x " << h);
        Blobspace bs(w, h, 3, 5, 5, 2);
        std::vector<unsigned char> pixels = graybytes(w, h, 17u + w);
        bs.initialize(pixels.data(), imtype_gray8);

        std::vector<std::vector<short>> gray(bs.levels);
        for (int k = 0; k < bs.levels; ++k)
            gray[k].resize(static_cast<std::size_t>(bs.width[k]) * bs.height[k]);
        byte2short(w, h, pixels.data(), gray[0].data());
        for (int s = 1; s < 3; ++s)
            resize(w, h, static_cast<float>(std::pow(0.5, s / 3.0)), bs.width[s], bs.height[s], gray[0].data(), gray[s].data());
        for (int k = 3; k < bs.levels; ++k)
            halfsize(bs.width[k - 3], bs.height[k - 3], gray[k - 3].data(), gray[k].data());

        for (int k = 0; k < bs.levels; ++k) {
            SCOPED_TRACE(::testing::Message() << "level " << k);
            const std::size_t n = gray[k].size();
            std::vector<int> contrast(n, 0);
            if (k >= 2 && k <= bs.stdlast)
                stddev(bs.width[k], bs.height[k], 5, 5, gray[k].data(), contrast.data());
            std::vector<short> laplacian = gray[k];
            blobs(bs.width[k], bs.height[k], laplacian.data());

            if (k >= 2) {
                ASSERT_EQ(std::vector<int>(bs.stdplane[k], bs.stdplane[k] + n), contrast);
            }
            ASSERT_EQ(std::vector<short>(bs.image[k], bs.image[k] + n), laplacian);
        }
    }
}

TEST(Blobspace, FlatImageGivesSmallContrastAndZeroLaplacian)
{
    for (int value : {0, 28, 131, 255}) {
        SCOPED_TRACE(::testing::Message() << "flat " << value);
        const int w = 120, h = 90;
        Blobspace bs(w, h, 3, 5, 5, 2);
        std::vector<unsigned char> flat(w * h, static_cast<unsigned char>(value));
        bs.initialize(flat.data(), imtype_gray8);
        for (int k = 0; k < bs.levels; ++k) {
            const int lw = bs.width[k], lh = bs.height[k];
            for (int y = 0; y < lh; ++y)
                for (int x = 0; x < lw; ++x) {
                    bool border = x == 0 || y == 0 || x == lw - 1 || y == lh - 1;
                    ASSERT_EQ(bs.image[k][y * lw + x], border ? value : 0);
                    if (k >= bs.stdfirst && k <= bs.stdlast && x >= 5 && x < lw - 5 && y >= 5 &&
                        y < lh - 5) {
                        ASSERT_GE(bs.stdplane[k][y * lw + x], 0);
                        ASSERT_LE(bs.stdplane[k][y * lw + x], 8);
                    }
                }
        }
    }
}
