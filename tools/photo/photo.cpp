// Photo loading and resampling.

#include "photo.h"

#include <algorithm>
#include <cmath>

#include <stb_image.h>
#include <stb_image_write.h>

bool loadphoto(const std::string& path, Photo& out, std::string& error)
{
    int w = 0, h = 0, channels = 0;
    // Asking for one channel converts colour files to gray, so exactly w * h bytes come back.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 1);
    if (!data) {
        // The reason is checked for null so that the message always has a text.
        error = path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot read");
        return false;
    }
    out.width = w;
    out.height = h;
    out.pixels.assign(data, data + static_cast<size_t>(w) * h);
    stbi_image_free(data);
    return true;
}

namespace {

// Weights of a 1-D area resample from n to m samples: output i covers input
// [i n / m, (i + 1) n / m) (for m > n that is a share of one or two inputs).
struct AreaKernel {
    std::vector<int> first;
    std::vector<std::vector<double>> weights;

    // Each output's weights sum to 1. For n 4 and m 3, step is 4/3: output 0 covers [0, 1.33),
    // giving input 0 a weight of 1 / 1.33 = 0.75 and input 1 a weight of 0.33 / 1.33 = 0.25.
    AreaKernel(int n, int m)
    {
        const double step = static_cast<double>(n) / m;
        first.resize(m);
        weights.resize(m);
        for (int i = 0; i < m; ++i) {
            const double a = i * step, b = (i + 1) * step;
            const int lo = static_cast<int>(std::floor(a));
            // ceil(b) - 1 is the last input that [a, b) touches. The min keeps it below n when
            // rounding pushes b past n.
            const int hi = std::min(n - 1, static_cast<int>(std::ceil(b)) - 1);
            first[i] = lo;
            for (int k = lo; k <= hi; ++k) {
                // This is the overlap of input k's unit cell with [a, b). Dividing by step turns
                // it into a share of the output.
                const double cover = std::min(b, k + 1.0) - std::max(a, static_cast<double>(k));
                weights[i].push_back(cover / step);
            }
        }
    }
};

}  // namespace

Photo scalephoto(const Photo& p, double factor)
{
    // Factors of 1 or more return an unchanged copy, so this only shrinks.
    if (factor >= 1.0)
        return p;
    // Sizes are rounded and kept at least 1, so a very small factor still yields a 1 x 1 photo;
    // 1280 at 0.25 gives 320.
    return resizephoto(p, std::max(1, static_cast<int>(std::lround(p.width * factor))),
                       std::max(1, static_cast<int>(std::lround(p.height * factor))));
}

Photo resizephoto(const Photo& p, int width, int height)
{
    Photo out;
    out.width = width;
    out.height = height;
    // The resample is separable: first the columns are resampled into a double buffer of p.height
    // x out.width, then the rows. Keeping doubles between passes rounds only once.
    const AreaKernel kx(p.width, out.width), ky(p.height, out.height);
    std::vector<double> rows(static_cast<size_t>(p.height) * out.width);
    for (int r = 0; r < p.height; ++r)
        for (int i = 0; i < out.width; ++i) {
            double s = 0;
            for (size_t k = 0; k < kx.weights[i].size(); ++k)
                s += kx.weights[i][k] * p.at(kx.first[i] + static_cast<int>(k), r);
            rows[static_cast<size_t>(r) * out.width + i] = s;
        }
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    for (int j = 0; j < out.height; ++j)
        for (int i = 0; i < out.width; ++i) {
            double s = 0;
            for (size_t k = 0; k < ky.weights[j].size(); ++k)
                s += ky.weights[j][k] * rows[static_cast<size_t>(ky.first[j] + k) * out.width + i];
            // Rounds half up, then clamps to 0 .. 255.
            out.pixels[static_cast<size_t>(j) * out.width + i] =
                static_cast<unsigned char>(std::min(255.0, std::max(0.0, std::floor(s + 0.5))));
        }
    return out;
}

// Copies whole rows. Nothing here checks bounds, so the block must lie inside p.
Photo cropphoto(const Photo& p, int left, int top, int width, int height)
{
    Photo out;
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<size_t>(width) * height);
    for (int r = 0; r < height; ++r)
        std::copy_n(&p.pixels[static_cast<size_t>(top + r) * p.width + left], width,
                    &out.pixels[static_cast<size_t>(r) * width]);
    return out;
}

std::vector<unsigned char> pyramidview(const Photo& p, bool mirror)
{
    std::vector<unsigned char> buf(static_cast<size_t>(p.width) * p.height);
    // Pyramid row y holds photo column y; x runs down the photo's rows.
    for (int y = 0; y < p.width; ++y) {
        // With mirror, buffer row 0 takes the last photo column; in a 3-wide photo, y 0 reads
        // column 2.
        const int col = mirror ? p.width - 1 - y : y;
        unsigned char* dst = buf.data() + static_cast<size_t>(y) * p.height;
        for (int x = 0; x < p.height; ++x)
            dst[x] = p.at(col, x);
    }
    return buf;
}

namespace {

// The stb_image_write callback: it appends each encoded chunk to the vector passed as context.
void appendbytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* b = static_cast<const unsigned char*>(data);
    out->insert(out->end(), b, b + size);
}

}  // namespace

void jpegroundtrip(Photo& p, int quality)
{
    if (p.pixels.empty())
        return;
    std::vector<unsigned char> bytes;
    // If encoding fails, the photo is left as it was.
    if (!stbi_write_jpg_to_func(appendbytes, &bytes, p.width, p.height, 1, p.pixels.data(), quality))
        return;
    int w = 0, h = 0, c = 0;
    unsigned char* back = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &c, 1);
    // Pixels are replaced only when decoding succeeded with the same size; otherwise they stay
    // untouched.
    if (back && w == p.width && h == p.height)
        std::copy(back, back + p.pixels.size(), p.pixels.begin());
    stbi_image_free(back);
}
