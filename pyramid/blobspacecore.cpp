// Image primitives of the pyramid. Every floating-point step keeps the
// precision of its operands (single or double as written); conversions to
// integer truncate toward zero, and rounding is +0.5 then truncation.

#include "pyramid/blobspacecore.h"

#include <cmath>
#include <cstddef>

#include "pyramid/alignedbuffer.h"

void byte2short(int w, int h, const unsigned char* src, short* dst)
{
    if (w <= 0 || h <= 0)
        return;
    std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = static_cast<short>(src[i]);
}

// Nearest source index of target index i: the product in single precision,
// the 0.5 added in double.
static inline int nearestsource(int i, float inv)
{
    float scaled = static_cast<float>(i) * inv;
    return static_cast<int>(static_cast<double>(scaled) + 0.5);
}

void resize(int w, int h, float f, int tw, int th, const short* src, short* dst)
{
    (void)h;
    if (tw <= 0 || th <= 0)
        return;
    float inv = 1.0f / f;

    AlignedBuffer<int> map(static_cast<std::size_t>(tw));
    for (int c = 0; c < tw; ++c)
        map[c] = nearestsource(c, inv);

    for (int r = 0; r < th; ++r) {
        int sr = nearestsource(r, inv);
        const short* in = src + static_cast<std::size_t>(sr) * w;
        short* out = dst + static_cast<std::size_t>(r) * tw;
        for (int c = 0; c < tw; ++c)
            out[c] = in[map.data[c]];
    }
}

// The means are rounded as written in double precision, S x 0.25 + 0.5 and
// S x 0.5 + 0.5 truncated toward zero; both products and sums are exact in
// double, so the integer quotients (S + 2) / 4 and (S + 1) / 2, which also
// truncate toward zero, are the same values for every input.
void halfsize(int w, int h, const short* src, short* dst)
{
    int wo = w / 2;
    int ho = h / 2;
    int w2 = wo + w % 2;

    for (int r = 0; r < ho; ++r) {
        const short* a = src + static_cast<std::size_t>(2 * r) * w;
        const short* b = a + w;
        short* out = dst + static_cast<std::size_t>(r) * w2;
        for (int c = 0; c < wo; ++c) {
            int s4 = a[2 * c] + a[2 * c + 1] + b[2 * c] + b[2 * c + 1];
            out[c] = static_cast<short>((s4 + 2) / 4);
        }
        if (w % 2 != 0) {
            int s2 = a[w - 1] + b[w - 1];
            out[wo] = static_cast<short>((s2 + 1) / 2);
        }
    }

    if (h % 2 != 0) {
        const short* last = src + static_cast<std::size_t>(h - 1) * w;
        short* out = dst + static_cast<std::size_t>(ho) * w2;
        for (int c = 0; c < wo; ++c) {
            int s2 = last[2 * c] + last[2 * c + 1];
            out[c] = static_cast<short>((s2 + 1) / 2);
        }
        if (w % 2 != 0)
            out[wo] = last[w - 1];
    }
}

// Contrast plane: 128 x the standard deviation of the nx x ny window around
// every pixel far enough from the border. Column sums of values and of
// squares move down one row at a time, and the window sums slide along each
// row, so the cost per pixel does not depend on the window size. The input
// holds gray values (0 to 255): with windows of the pyramid's size every sum
// is an integer below 2^24, so these integer sums equal the single-precision
// running sums of the reference form exactly, and only the last step, the
// standard deviation from the window's sum and sum of squares, is in single
// precision.
void stddev(int w, int h, int rx, int ry, const short* src, int* dst)
{
    const int nx = 2 * rx + 1;
    const int ny = 2 * ry + 1;
    if (ny > h || nx > w)
        return;

    const float invn = static_cast<float>(1.0 / static_cast<double>(nx * ny));
    const float scale = std::sqrt(invn) * 128.0f;

    const std::size_t row = static_cast<std::size_t>(w);
    AlignedBuffer<int> colsum(row);
    AlignedBuffer<int> colsq(row);
    AlignedBuffer<int> s(row);  // window sums along the current row
    AlignedBuffer<int> q(row);  // window sums of squares

    auto pixels = [&](int y) { return src + static_cast<std::size_t>(y) * row; };

    for (int x = 0; x < w; ++x) {
        colsum[x] = 0;
        colsq[x] = 0;
    }
    for (int y = 0; y < ny; ++y) {
        const short* p = pixels(y);
        for (int x = 0; x < w; ++x) {
            colsum[x] += p[x];
            colsq[x] += p[x] * p[x];
        }
    }

    const int lasty = h - ry - 1;
    const int lastx = w - rx - 1;
    for (int y = ry; y <= lasty; ++y) {
        int ws = 0;
        int wq = 0;
        for (int x = 0; x < nx; ++x) {
            ws += colsum[x];
            wq += colsq[x];
        }
        s[rx] = ws;
        q[rx] = wq;
        for (int x = rx + 1; x <= lastx; ++x) {
            ws += colsum[x + rx] - colsum[x - rx - 1];
            wq += colsq[x + rx] - colsq[x - rx - 1];
            s[x] = ws;
            q[x] = wq;
        }
        int* out = dst + static_cast<std::size_t>(y) * row;
        for (int x = rx; x <= lastx; ++x) {
            const float a = static_cast<float>(s[x]);
            const float aa = a * a;
            out[x] = static_cast<int>(std::sqrt(static_cast<float>(q[x]) - invn * aa) * scale);
        }

        if (y == lasty)
            break;

        // Row y + ry + 1 enters the band, row y - ry leaves it.
        const short* in = pixels(y + ry + 1);
        const short* gone = pixels(y - ry);
        for (int x = 0; x < w; ++x) {
            colsum[x] += in[x] - gone[x];
            colsq[x] += in[x] * in[x] - gone[x] * gone[x];
        }
    }
}

// In-place 4-neighbour Laplacian of the interior. Row y is computed into one
// of two buffer rows and written back only after row y + 1 has been computed
// from the old values, so every result uses the unfiltered neighbours.
void blobs(int w, int h, short* plane)
{
    const std::size_t row = static_cast<std::size_t>(w > 0 ? w : 0);
    AlignedBuffer<short> buf(2 * row);
    if (h < 2)
        return;
    short* rows[2] = {buf.data, buf.data + row};

    for (int y = 1; y < h; ++y) {
        if (y <= h - 2 && w >= 3) {
            const short* up = plane + static_cast<std::size_t>(y - 1) * row;
            const short* mid = up + row;
            const short* down = mid + row;
            short* out = rows[y % 2];
            for (int x = 1; x <= w - 2; ++x)
                out[x] = static_cast<short>(4 * mid[x] - up[x] - down[x] - mid[x - 1] - mid[x + 1]);
        }
        if (y >= 2 && w >= 3) {
            short* back = plane + static_cast<std::size_t>(y - 1) * row;
            const short* done = rows[1 - y % 2];
            for (int x = 1; x <= w - 2; ++x)
                back[x] = done[x];
        }
    }
}
