// Construction, filling and release of the image pyramid.

#include "pyramid/blobspace.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "pyramid/blobspacecore.h"

namespace {

// Elements before a plane's first pixel: four padded rows and four elements.
std::size_t leadmargin(int w)
{
    return 4 * static_cast<std::size_t>(w) + 36;
}

// Element count of a plane with its margins, (w + 8) x (h + 8). A count that
// size_t cannot hold becomes SIZE_MAX, which new[] refuses, rather than
// wrapping to a small allocation.
std::size_t paddedelements(int w, int h)
{
    std::size_t pw = static_cast<std::size_t>(w) + 8;
    std::size_t ph = static_cast<std::size_t>(h) + 8;
    if (pw != 0 && ph > SIZE_MAX / pw)
        return SIZE_MAX;
    return pw * ph;
}

std::size_t elements(int w, int h)
{
    std::size_t uw = static_cast<std::size_t>(w);
    std::size_t uh = static_cast<std::size_t>(h);
    if (uw != 0 && uh > SIZE_MAX / uw)
        return SIZE_MAX;
    return uw * uh;
}

// Sets to zero every element of a (w + 8) x (h + 8) allocation except the
// rows ry .. h - ry - 1 and columns rx .. w - rx - 1 of the plane inside it,
// which the caller writes before anything reads them. When the plane is
// narrower than 2 rx + 1 or lower than 2 ry + 1, that region is empty and
// everything is zeroed.
template <class T>
void zerooutside(T* buf, int w, int h, int rx, int ry)
{
    const std::size_t total = paddedelements(w, h);
    const std::size_t lead = leadmargin(w);
    if (w < 2 * rx + 1 || h < 2 * ry + 1) {
        std::fill(buf, buf + total, T(0));
        return;
    }
    const std::size_t row = static_cast<std::size_t>(w);
    const std::size_t inner = row - 2 * static_cast<std::size_t>(rx);
    // Up to the first written element; then from the end of each written row
    // to the start of the next; then from the end of the last to the end.
    T* const plane = buf + lead;
    T* gap = buf;
    for (int y = ry; y < h - ry; ++y) {
        T* const start = plane + static_cast<std::size_t>(y) * row + rx;
        std::fill(gap, start, T(0));
        gap = start + inner;
    }
    std::fill(gap, buf + total, T(0));
}

// 0.5 raised to the power num / den, with the exponent as a double quotient.
double halfpower(int num, int den)
{
    return std::pow(0.5, static_cast<double>(num) / static_cast<double>(den));
}

}  // namespace

Blobspace::Blobspace(int w, int h, int scales, int stdrx, int stdry, int stdlevel)
    : levels(0), width(nullptr), height(nullptr), scalemap(nullptr), image(nullptr),
      imagebuf(nullptr), stdplane(nullptr), stdbuf(nullptr), cache(nullptr)
{
    // A constructor that throws leaves no object whose destructor could run:
    // when an allocation fails part-way, this releases what was taken so far.
    struct Unwind {
        Blobspace* owner;
        ~Unwind()
        {
            if (owner != nullptr)
                owner->release();
        }
    } unwind{this};

    // Octaves: start from half the smaller side of the last level of the
    // first octave and halve until it is 2 or less.
    double m = static_cast<double>(w < h ? w : h);
    int v = static_cast<int>(m * halfpower(scales - 1, scales) + 0.5);
    v >>= 1;
    octaves = 1;
    while (v > 2) {
        v >>= 1;
        ++octaves;
    }
    this->scales = scales;

    // The per-level tables start null, so that release can tell which
    // planes exist.
    const int n = scales * octaves;
    width = new int[n];
    height = new int[n];
    scalemap = new int*[n]();
    image = new short*[n]();
    imagebuf = new short*[n]();
    stdplane = new int*[n]();
    stdbuf = new int*[n]();
    levels = n;

    int maplength = 0;
    for (int o = 0; o < octaves; ++o) {
        for (int s = 0; s < scales; ++s) {
            int k = o * scales + s;
            if (o == 0) {
                double p = halfpower(s, scales);
                width[k] = static_cast<int>(static_cast<double>(w) * p + 0.5);
                height[k] = static_cast<int>(static_cast<double>(h) * p + 0.5);
            } else {
                double p = std::pow(0.5, static_cast<double>(o));
                width[k] = static_cast<int>(std::ceil(static_cast<double>(width[s]) * p));
                height[k] = static_cast<int>(std::ceil(static_cast<double>(height[s]) * p));
            }

            // initialize writes every pixel of a plane before anything reads
            // it, so only the margins are zeroed here.
            std::size_t n = paddedelements(width[k], height[k]);
            imagebuf[k] = new short[n];
            image[k] = imagebuf[k] + leadmargin(width[k]);
            zerooutside(imagebuf[k], width[k], height[k], 0, 0);

            if (k == 0)
                maplength = width[0] > height[0] ? width[0] : height[0];
            float fk = static_cast<float>(halfpower(k, scales));
            int* map = new int[maplength];
            for (int i = 0; i < maplength; ++i)
                map[i] = static_cast<int>(static_cast<double>(fk * static_cast<float>(i)) + 0.5);
            scalemap[k] = map;
        }
    }

    cache = new int[elements(width[0], height[0])];

    this->stdrx = stdrx;
    this->stdry = stdry;
    usestd = stdrx > 0 && stdry > 0;
    stdfirst = stdlevel;
    stdlast = stdlevel;
    if (usestd) {
        for (int k = stdlevel; k < levels; ++k)
            if (2 * stdrx + 1 <= width[k] && 2 * stdry + 1 <= height[k])
                stdlast = k;
    }

    // Contrast planes from stdfirst on; initialize writes the window centres
    // of those up to stdlast, and everything else in them stays zero.
    for (int k = stdfirst; k < levels; ++k) {
        const std::size_t n = paddedelements(width[k], height[k]);
        stdbuf[k] = new int[n];
        stdplane[k] = stdbuf[k] + leadmargin(width[k]);
        if (usestd && k <= stdlast)
            zerooutside(stdbuf[k], width[k], height[k], stdrx, stdry);
        else
            std::fill(stdbuf[k], stdbuf[k] + n, 0);
    }
    unwind.owner = nullptr;
}

Blobspace::~Blobspace()
{
    release();
}

void Blobspace::release()
{
    for (int k = 0; k < levels; ++k) {
        delete[] imagebuf[k];
        delete[] stdbuf[k];
        delete[] scalemap[k];
    }
    delete[] imagebuf;
    delete[] stdbuf;
    delete[] image;
    delete[] stdplane;
    delete[] cache;
    delete[] scalemap;
    delete[] width;
    delete[] height;
}

// The order matters: every resize, halfsize and stddev reads planes that still
// hold gray values, and every plane is Laplacian-filtered exactly once, after
// all of its scale's octaves have been derived from it.
void Blobspace::initialize(const unsigned char* pixels, imtype type)
{
    (void)type;  // one gray byte per pixel is the only layout
    byte2short(width[0], height[0], pixels, image[0]);

    for (int s = 1; s < scales; ++s) {
        float fs = static_cast<float>(halfpower(s, scales));
        resize(width[0], height[0], fs, width[s], height[s], image[0], image[s]);
    }

    for (int s = 0; s < scales; ++s) {
        for (int o = 0; o < octaves; ++o) {
            int k = o * scales + s;
            if (o > 0)
                halfsize(width[k - scales], height[k - scales], image[k - scales], image[k]);
            if (usestd && stdfirst <= k && k <= stdlast)
                stddev(width[k], height[k], stdrx, stdry, image[k], stdplane[k]);
        }
        for (int o = 0; o < octaves; ++o) {
            int k = o * scales + s;
            blobs(width[k], height[k], image[k]);
        }
    }
}
