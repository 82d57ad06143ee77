// Image primitives: byte2short, resize, halfsize, stddev and blobs.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "pyramid/blobspacecore.h"

namespace {

// These marks are written into output buffers before a call, so any element still holding them was
// never written; both are negative and outside the 0..255 range of gray values.
const short shortmark = -12345;
const int intmark = -777;

// Deterministic pseudo-random gray values.
std::vector<short> grayplane(int w, int h, std::uint32_t seed)
{
    // Each value is the top byte of a linear congruential step, so it lies in 0..255 and is the
    // same for a given seed.
    std::vector<short> p(static_cast<std::size_t>(w) * h);
    for (short& v : p) {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<short>(seed >> 24);
    }
    return p;
}

// Pyramid factor of scale s of three: 0.5^(s/3) rounded to single precision.
float scalefactor(int s)
{
    // For s = 1 this gives about 0.7937, for s = 3 exactly 0.5.
    return static_cast<float>(std::pow(0.5, s / 3.0));
}

}  // namespace

TEST(Byte2short, ZeroExtendsEveryByteAndIgnoresEmptySizes)
{
    const unsigned char bytes[6] = {0, 1, 127, 128, 200, 255};
    short out[7];
    for (short& v : out)
        v = shortmark;
    byte2short(3, 2, bytes, out);
    const short expected[6] = {0, 1, 127, 128, 200, 255};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(out[i], expected[i]) << "element " << i;
    // The element after the six converted ones keeps its mark, so exactly w x h elements are
    // written.
    EXPECT_EQ(out[6], shortmark);

    // A zero or negative width or height writes nothing.
    for (int size : {0, -1}) {
        short untouched = shortmark;
        byte2short(size, 5, bytes, &untouched);
        byte2short(5, size, bytes, &untouched);
        EXPECT_EQ(untouched, shortmark);
    }
}

TEST(Resize, PicksNearestSourcePixelsAtThePyramidFactor)
{
    // 1 / 0.5^(1/3) = 1.2599...: target 0..4 -> source 0, 1, 3, 4, 5.
    const int w = 7, h = 7, tw = 5, th = 5;
    // Each source value 100 x y + x records its own coordinates, so every output names the source
    // pixel it came from.
    std::vector<short> src(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            src[y * w + x] = static_cast<short>(100 * y + x);
    std::vector<short> dst(tw * th + 1, shortmark);
    resize(w, h, scalefactor(1), tw, th, src.data(), dst.data());

    // Target c maps to round(c x 1.2599): 0, 1.26 to 1, 2.52 to 3, 3.78 to 4, 5.04 to 5.
    const int pick[5] = {0, 1, 3, 4, 5};
    for (int r = 0; r < th; ++r)
        for (int c = 0; c < tw; ++c)
            EXPECT_EQ(dst[r * tw + c], 100 * pick[r] + pick[c]) << "target (" << c << ", " << r << ")";
    // Nothing is written past the 5 x 5 target.
    EXPECT_EQ(dst[tw * th], shortmark);
}

// The product with 1/f is rounded to single precision before 0.5 is added:
// at these indices a double product would pick the source index one lower.
TEST(Resize, ScalesTargetIndicesInSinglePrecision)
{
    struct Case {
        int s;
        int target;
        int source;
    };
    const Case cases[] = {{1, 4057, 5112}, {2, 1516, 2407}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "scale " << c.s << " target " << c.target);
        // line[i] holds i, so each output equals the source index that was picked, and n makes the
        // expected source the last valid index.
        const int n = c.source + 1;
        std::vector<short> line(n);
        for (int i = 0; i < n; ++i)
            line[i] = static_cast<short>(i);
        const int t = c.target + 1;
        std::vector<short> out(t);

        // The same factor is checked along a row and down a column, so neither axis may use a
        // different precision.
        resize(n, 1, scalefactor(c.s), t, 1, line.data(), out.data());  // along a row
        EXPECT_EQ(out[c.target], c.source);
        resize(1, n, scalefactor(c.s), 1, t, line.data(), out.data());  // down a column
        EXPECT_EQ(out[c.target], c.source);
    }
}

// 3032 x 0.7937... is 2406.4999...: the level is 2406 wide, and every column
// of it maps inside the 3032-wide source.
TEST(Resize, FillsExactlyTheTargetWidth)
{
    const int w = 3032, h = 3, tw = 2406, th = 2;
    std::vector<short> src(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            src[y * w + x] = static_cast<short>(x);
    // The eight extra marked elements after the target catch any write past 2406 x 2 elements.
    std::vector<short> dst(tw * th + 8, shortmark);
    resize(w, h, scalefactor(1), tw, th, src.data(), dst.data());

    for (int r = 0; r < th; ++r) {
        for (int c = 0; c < tw; ++c) {
            ASSERT_NE(dst[r * tw + c], shortmark) << "column " << c << " row " << r;
            if (c > 0) {
                // The source value is its column and the step is over 1, so consecutive targets
                // must pick strictly larger source columns.
                ASSERT_GT(dst[r * tw + c], dst[r * tw + c - 1]);
            }
        }
        // The last target column must still lie inside the source row.
        EXPECT_LE(dst[r * tw + tw - 1], w - 1);
    }
    for (int i = tw * th; i < tw * th + 8; ++i)
        EXPECT_EQ(dst[i], shortmark);
}

TEST(Resize, EmptyTargetWritesNothing)
{
    const short src[4] = {1, 2, 3, 4};
    const int targets[][2] = {{0, 2}, {2, 0}, {0, 0}};
    for (const auto& t : targets) {
        short dst[4] = {shortmark, shortmark, shortmark, shortmark};
        // A zero target width or height writes nothing, even with a 2 x 2 source.
        resize(2, 2, scalefactor(1), t[0], t[1], src, dst);
        for (short v : dst)
            EXPECT_EQ(v, shortmark) << "target " << t[0] << " x " << t[1];
    }
}

TEST(Halfsize, AveragesBlocksAndHandlesOddEdges)
{
    struct Case {
        int w, h;
        std::vector<short> src;
        std::vector<short> expected;  // (w+1)/2 x (h+1)/2
    };
    // In the first case the block 10, 20, 11, 21 sums to 62, and (62 + 2) / 4 gives 16; the last
    // column pairs 50 and 51 into (101 + 1) / 2 = 51; the last row pairs 12 and 22 into 35 / 2 =
    // 17; the corner 52 is copied.
    const Case cases[] = {
        // odd width and odd height: block means, last column, last row, corner
        {5, 3,
         {10, 20, 30, 40, 50, 11, 21, 31, 41, 51, 12, 22, 32, 42, 52},
         {16, 36, 51, 17, 37, 52}},
        {1, 1, {77}, {77}},
        // even sizes: four blocks, sums 10, 7 (rounds down), 6 (half rounds up), 1020
        {4, 4,
         {1, 2, 1, 2, 3, 4, 2, 2, 0, 1, 255, 255, 2, 3, 255, 255},
         {3, 2, 2, 255}},
        // odd height only: last row averaged pairwise, half up
        {2, 3, {4, 6, 8, 10, 1, 2}, {7, 2}},
        // odd width only: last column averaged, half up
        {3, 2, {0, 0, 3, 0, 0, 4}, {0, 4}},
        // a negative sum, -7: -1.75 + 0.5 truncates toward zero, to -1
        {2, 2, {-3, -2, -1, -1}, {-1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h);
        const std::size_t n = c.expected.size();
        // Four marked elements after the expected output detect writes beyond (w + 1) / 2 x (h +
        // 1) / 2.
        std::vector<short> dst(n + 4, shortmark);
        halfsize(c.w, c.h, c.src.data(), dst.data());
        for (std::size_t i = 0; i < n; ++i)
            EXPECT_EQ(dst[i], c.expected[i]) << "element " << i;
        for (std::size_t i = n; i < n + 4; ++i)
            EXPECT_EQ(dst[i], shortmark);
    }
}

TEST(Halfsize, RoundsEveryMeanHalfUp)
{
    const int w = 33, h = 21;
    std::vector<short> src = grayplane(w, h, 7);
    // 33 x 21 halves to 17 x 11: an odd width and an odd height exercise the last column, the last
    // row and the corner together.
    const int w2 = 17, h2 = 11;
    std::vector<short> dst(w2 * h2);
    halfsize(w, h, src.data(), dst.data());
    auto p = [&](int x, int y) { return static_cast<int>(src[y * w + x]); };
    for (int r = 0; r < h / 2; ++r) {
        for (int c = 0; c < w / 2; ++c) {
            int s4 = p(2 * c, 2 * r) + p(2 * c + 1, 2 * r) + p(2 * c, 2 * r + 1) + p(2 * c + 1, 2 * r + 1);
            // A block of four is rounded half up with (sum + 2) / 4; the gray values are not
            // negative, so integer division rounds down here.
            ASSERT_EQ(dst[r * w2 + c], (s4 + 2) / 4) << "block " << c << ", " << r;
        }
        // The lone last column averages two rows with (a + b + 1) / 2.
        ASSERT_EQ(dst[r * w2 + w / 2], (p(w - 1, 2 * r) + p(w - 1, 2 * r + 1) + 1) / 2);
    }
    // The lone last row averages two columns the same way.
    for (int c = 0; c < w / 2; ++c)
        ASSERT_EQ(dst[(h / 2) * w2 + c], (p(2 * c, h - 1) + p(2 * c + 1, h - 1) + 1) / 2);
    // The bottom-right corner has one source pixel and is copied.
    EXPECT_EQ(dst[w2 * h2 - 1], p(w - 1, h - 1));
}

namespace {

// Contrast of one 11 x 11 plane holding the given values in order.
int contrast11(const std::vector<short>& window)
{
    // In an 11 x 11 plane with half-sizes 5, only the centre (5, 5) has a full window, so only
    // dst[60] is written.
    std::vector<int> dst(121, intmark);
    stddev(11, 11, 5, 5, window.data(), dst.data());
    return dst[5 * 11 + 5];
}

std::vector<short> windowof(int count, short value, short rest)
{
    // 37 and 121 share no factor, so (i x 37) % 121 hits count distinct positions for any count up
    // to 121.
    std::vector<short> w(121, rest);
    for (int i = 0; i < count; ++i)
        w[(i * 37) % 121] = value;  // spread over the window
    return w;
}

}  // namespace

TEST(Stddev, ContrastOfKnownWindows)
{
    EXPECT_EQ(contrast11(windowof(1, 255, 0)), 2954);
    // Contrast is 128 times the window's standard deviation, truncated: one pixel at 1 gives
    // sqrt(1 - 1 / 121) x 128 / 11, about 11.59, so 11.
    EXPECT_EQ(contrast11(windowof(1, 1, 0)), 11);
    EXPECT_EQ(contrast11(windowof(61, 255, 0)), 16319);
}

TEST(Stddev, FlatWindowsGiveSmallContrast)
{
    for (int v = 0; v <= 255; ++v) {
        // A flat window has zero variance, but single-precision rounding of q - s x s / n can
        // leave a small remainder; values up to 27 give 0 and 28 gives 1.
        int c = contrast11(std::vector<short>(121, static_cast<short>(v)));
        if (v <= 27) {
            EXPECT_EQ(c, 0) << "flat " << v;
        } else if (v == 28) {
            EXPECT_EQ(c, 1);
        }
        EXPECT_GE(c, 0) << "flat " << v;
        EXPECT_LE(c, 8) << "flat " << v;
    }
}

// For a given window sum the evenest spread (k pixels at a + 1, the rest at a)
// has the least sum of squares, so these windows bound every window of gray
// values from below: none may drive the variance negative.
TEST(Stddev, NoGrayWindowGivesNegativeOrUndefinedContrast)
{
    for (int a = 0; a <= 255; ++a) {
        // For a = 255 only k = 0 runs, since 256 is not a gray value.
        for (int k = 0; k < 121 && (k == 0 || a < 255); ++k) {
            int c = contrast11(windowof(k, static_cast<short>(a + 1), static_cast<short>(a)));
            ASSERT_GE(c, 0) << k << " pixels at " << a + 1 << ", the rest at " << a;
            ASSERT_LE(c, 16319);
        }
    }
}

// Sliding sums against a window summed from scratch at every pixel, with
// unequal half-sizes so that the two axes cannot be swapped unnoticed.
TEST(Stddev, SlidingWindowMatchesDirectSums)
{
    struct Case {
        int w, h, rx, ry;
    };
    const Case cases[] = {{37, 29, 5, 5}, {23, 31, 2, 4}, {11, 11, 5, 5}, {12, 40, 5, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h << " window " << c.rx << ", " << c.ry);
        std::vector<short> src = grayplane(c.w, c.h, 99u + c.w);
        std::vector<int> dst(c.w * c.h, intmark);
        stddev(c.w, c.h, c.rx, c.ry, src.data(), dst.data());

        const int n = (2 * c.rx + 1) * (2 * c.ry + 1);
        // invn and scale are formed in single precision as stddev's results require, and scale
        // folds the division by n under the root together with the factor 128.
        const float invn = static_cast<float>(1.0 / n);
        const float scale = std::sqrt(invn) * 128.0f;
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                // Pixels closer to the edge than a half-size keep their mark: stddev leaves them
                // unwritten.
                bool inside = x >= c.rx && x < c.w - c.rx && y >= c.ry && y < c.h - c.ry;
                if (!inside) {
                    ASSERT_EQ(dst[y * c.w + x], intmark) << "border (" << x << ", " << y << ")";
                    continue;
                }
                // int sums are wide enough: the largest window here, 121 pixels of 255, squares to
                // under eight million.
                int s = 0, q = 0;
                for (int dy = -c.ry; dy <= c.ry; ++dy)
                    for (int dx = -c.rx; dx <= c.rx; ++dx) {
                        int v = src[(y + dy) * c.w + x + dx];
                        s += v;
                        q += v * v;
                    }
                float ss = static_cast<float>(s) * static_cast<float>(s);
                int expected = static_cast<int>(std::sqrt(static_cast<float>(q) - invn * ss) * scale);
                ASSERT_EQ(dst[y * c.w + x], expected) << "at (" << x << ", " << y << ")";
            }
        }
    }
}

TEST(Stddev, PlaneSmallerThanWindowWritesNothing)
{
    // A plane narrower or lower than 11 has no pixel with a full window, so nothing is written.
    const int sizes[][2] = {{10, 11}, {11, 10}, {10, 40}, {40, 10}, {0, 0}};
    for (const auto& sz : sizes) {
        std::vector<short> src(400, 9);
        std::vector<int> dst(400, intmark);
        stddev(sz[0], sz[1], 5, 5, src.data(), dst.data());
        for (int v : dst)
            ASSERT_EQ(v, intmark) << sz[0] << " x " << sz[1];
    }
}

TEST(Blobs, LaplacianOfTheCentre)
{
    short plane[9] = {10, 10, 10, 10, 20, 10, 10, 10, 10};
    // The centre becomes 4 x 20 - 4 x 10 = 40; the border is kept as it was.
    blobs(3, 3, plane);
    const short expected[9] = {10, 10, 10, 10, 40, 10, 10, 10, 10};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(plane[i], expected[i]) << "element " << i;
}

TEST(Blobs, NarrowPlanesAreUnchanged)
{
    // A plane under 3 wide or 3 high has no interior pixel, so nothing changes.
    const int sizes[][2] = {{2, 5}, {5, 2}, {1, 4}, {4, 1}, {2, 2}, {1, 1}};
    for (const auto& sz : sizes) {
        std::vector<short> plane = grayplane(sz[0], sz[1], 3);
        const std::vector<short> before = plane;
        blobs(sz[0], sz[1], plane.data());
        EXPECT_EQ(plane, before) << sz[0] << " x " << sz[1];
    }
}

// Filtering in place must use only the unfiltered neighbours.
TEST(Blobs, InPlaceFilterUsesOriginalValues)
{
    const int sizes[][2] = {{3, 3}, {17, 13}, {4, 9}, {9, 4}};
    for (const auto& sz : sizes) {
        const int w = sz[0], h = sz[1];
        SCOPED_TRACE(::testing::Message() << w << " x " << h);
        const std::vector<short> orig = grayplane(w, h, 11u * w + h);
        std::vector<short> plane = orig;
        blobs(w, h, plane.data());
        auto p = [&](int x, int y) { return static_cast<int>(orig[y * w + x]); };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
                // Each interior result must come from the original values, even though its upper
                // and left neighbours have already been filtered in place.
                int expected = border ? p(x, y)
                                      : 4 * p(x, y) - p(x, y - 1) - p(x, y + 1) - p(x - 1, y) - p(x + 1, y);
                ASSERT_EQ(plane[y * w + x], expected) << "at (" << x << ", " << y << ")";
            }
    }
}
