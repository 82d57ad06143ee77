// Photo degradations for the positive canvases.

#include "photodegrade.h"

#include <algorithm>
#include <cmath>

// The draws come in a fixed order from one stream (gamma, light, contrast, bias, blur, noise,
// JPEG), so adding, removing or reordering a draw changes every later draw for the same seed.
// Gamma is log-uniform, so it is symmetric about 1: with gammaspread 0.3, g = ln 1.3 ≈ 0.262 and
// gamma falls within about [0.77, 1.3].
Degradation drawdegradation(Random& rng, const DegradeOptions& o)
{
    Degradation d;
    const double g = std::log(1 + o.gammaspread);
    d.gamma = std::exp(rng.uniform(-g, g));
    if (rng.uniform() < 0.5) {
        d.light = rng.uniform(0, o.maxlight);
        const double a = rng.uniform(0, 2 * 3.14159265358979);
        d.lightx = std::cos(a);
        d.lighty = std::sin(a);
    }
    // A fair coin picks one of two ranges, so with the defaults half the canvases get a contrast
    // in [0.6, 1.15] and the rest one in [0.85, 1.15].
    d.contrast = rng.uniform() < 0.5 ? rng.uniform(o.mincontrast, 1.15) : rng.uniform(0.85, o.maxcontrast);
    d.bias = rng.uniform(-o.maxbias, o.maxbias);
    if (rng.uniform() < 0.5)
        d.blur = rng.uniform(0, o.maxblur);
    if (rng.uniform() < 0.5)
        d.noise = rng.uniform(0, o.maxnoise);
    if (rng.uniform() < o.jpegshare)
        d.quality = o.minquality + rng.below(o.maxquality - o.minquality + 1);
    return d;
}

void blurphoto(Photo& p, double sigma)
{
    // The negated test also turns away a NaN sigma; at 0.05 or below the kernel would barely
    // differ from a single tap.
    if (!(sigma > 0.05) || p.pixels.empty())
        return;
    // The kernel reaches three sigmas and has at least one tap on each side: sigma 0.5 gives r =
    // 2, or 5 taps.
    const int r = std::max(1, static_cast<int>(std::ceil(3 * sigma)));
    std::vector<double> k(2 * r + 1);
    double sum = 0;
    for (int i = -r; i <= r; ++i)
        sum += k[i + r] = std::exp(-0.5 * i * i / (sigma * sigma));
    for (double& v : k)
        v /= sum;
    // The horizontal pass keeps full precision in doubles, so rounding to gray levels happens
    // once, after the vertical pass.
    std::vector<double> tmp(p.pixels.size());
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            double s = 0;
            for (int i = -r; i <= r; ++i)
                s += k[i + r] * p.at(std::clamp(x + i, 0, p.width - 1), y);
            tmp[static_cast<size_t>(y) * p.width + x] = s;
        }
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            double s = 0;
            for (int i = -r; i <= r; ++i)
                s += k[i + r] * tmp[static_cast<size_t>(std::clamp(y + i, 0, p.height - 1)) * p.width + x];
            p.pixels[static_cast<size_t>(y) * p.width + x] =
                static_cast<unsigned char>(std::clamp(std::floor(s + 0.5), 0.0, 255.0));
        }
}

void sharpenphoto(Photo& p, double sigma, double amount)
{
    if (!(amount > 0) || p.pixels.empty())
        return;
    // The mask is taken from an unchanged copy; when sigma is 0.05 or below, blurphoto leaves the
    // copy as it is and p does not change. With amount 1, a pixel of 120 whose blurred value is
    // 100 becomes 140.
    Photo soft = p;
    blurphoto(soft, sigma);
    for (size_t i = 0; i < p.pixels.size(); ++i) {
        const double v = p.pixels[i] + amount * (static_cast<double>(p.pixels[i]) - soft.pixels[i]);
        p.pixels[i] = static_cast<unsigned char>(std::clamp(std::floor(v + 0.5), 0.0, 255.0));
    }
}

bool maybesharpen(Photo& p, double share, double maxamount, Random& rng)
{
    // No draw is taken when share is not positive, and only one draw is taken when the coin fails,
    // so how far the stream advances depends on the outcome.
    if (!(share > 0) || !(rng.uniform() < share))
        return false;
    const double sigma = rng.uniform(0.6, 1.2);
    sharpenphoto(p, sigma, rng.uniform(0.3, maxamount));
    return true;
}

void degradephoto(Photo& p, const Degradation& d, double col, double row, double size, Random& rng)
{
    // The mean of the pixels before any change is the pivot of the contrast step; an empty photo
    // gets 128, though the loops then do nothing.
    double mean = 0;
    for (unsigned char v : p.pixels)
        mean += v;
    mean = p.pixels.empty() ? 128 : mean / p.pixels.size();
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            unsigned char& px = p.pixels[static_cast<size_t>(y) * p.width + x];
            double v = 255.0 * std::pow(px / 255.0, d.gamma);
            if (d.light > 0) {
                // t is the offset from (col, row) along the light direction, in face sizes,
                // clamped to ±1, so the factor stays within 1 ± light. With light 0.3, a pixel one
                // face size along the direction is brightened by 30%.
                const double t = ((x - col) * d.lightx + (y - row) * d.lighty) / std::max(1.0, size);
                v *= 1 + d.light * std::clamp(t, -1.0, 1.0);
            }
            v = d.contrast * (v - mean) + mean + d.bias;
            px = static_cast<unsigned char>(std::clamp(std::floor(v + 0.5), 0.0, 255.0));
        }
    // Blur comes after the tone steps and before the noise, so the noise stays unsmoothed; JPEG
    // comes last.
    blurphoto(p, d.blur);
    if (d.noise > 0)
        for (unsigned char& px : p.pixels) {
            // Box-Muller from two uniform draws.
            const double u1 = std::max(1e-12, rng.uniform()), u2 = rng.uniform();
            // u1 is kept at least 1e-12 so that the log stays finite; only the cosine half of the
            // pair is used, so each pixel takes two draws.
            const double n = std::sqrt(-2 * std::log(u1)) * std::cos(2 * 3.14159265358979 * u2);
            px = static_cast<unsigned char>(std::clamp(std::floor(px + d.noise * n + 0.5), 0.0, 255.0));
        }
    if (d.quality > 0)
        jpegroundtrip(p, d.quality);
}
