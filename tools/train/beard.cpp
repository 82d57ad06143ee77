// Beards for the positive canvases.

#include "beard.h"

#include <algorithm>
#include <cmath>

Beard drawbeard(Random& rng)
{
    Beard b;
    const double s = rng.uniform();
    b.style = s < 0.55 ? BeardStyle::full : s < 0.8 ? BeardStyle::goatee : BeardStyle::moustache;
    b.width = rng.uniform(0.9, 1.05);
    b.chin = rng.uniform(1.7, 1.9);
    b.cheek = rng.uniform(0.35, 0.6);
    b.mouth = rng.uniform(1.05, 1.15);
    b.tone = rng.uniform(0.3, 0.75);
    const bool stubble = rng.uniform() < 0.3;
    b.opacity = stubble ? rng.uniform(0.2, 0.45) : rng.uniform(0.6, 1.0);
    b.texture = rng.uniform(3, 10);
    return b;
}

namespace {

// Share of a pixel on the inner side of an edge, for a signed distance
// (positive inside) and an edge this soft.
double coverage(double inside, double soft)
{
    return std::clamp(0.5 + inside / soft, 0.0, 1.0);
}

}  // namespace

void putbeard(Photo& p, const Beard& b, double lex, double ley, double rex, double rey, Random& rng)
{
    const double d = std::hypot(rex - lex, rey - ley);
    if (!(d > 1))
        return;
    const double ax = (rex - lex) / d, ay = (rey - ley) / d;  // along the eyes
    const double cx = 0.5 * (lex + rex), cy = 0.5 * (ley + rey);
    const double soft = std::max(1.0 / d, 0.06);  // hair edges are soft, at least a pixel
    const double top = b.mouth - 0.25;              // upper edge of the moustache
    const double reach = 2.0 * d;
    const int x0 = std::max(0, static_cast<int>(cx - reach)), x1 = std::min(p.width - 1, static_cast<int>(cx + reach));
    const int y0 = std::max(0, static_cast<int>(cy - reach)), y1 = std::min(p.height - 1, static_cast<int>(cy + reach));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double u = ((x - cx) * ax + (y - cy) * ay) / d;
            const double v = (-(x - cx) * ay + (y - cy) * ax) / d;
            // The jaw: the lower half of an ellipse from the cheeks to the chin.
            const double jaw = 1 - std::hypot(u / b.width, std::max(0.0, v - b.cheek) / (b.chin - b.cheek));
            double cover = coverage(jaw * std::min(b.width, b.chin - b.cheek), soft);
            // Upper edge: the cheek line, high at the sides, down to the moustache in the middle.
            const double w = std::min(1.0, std::fabs(u) / b.width);
            cover *= coverage(v - (top + (b.cheek - top) * w * w), soft);
            if (b.style != BeardStyle::full)
                cover *= coverage(0.32 - std::fabs(u), soft);
            if (b.style == BeardStyle::moustache)
                cover *= coverage(b.mouth - 0.06 - v, soft);
            // The lips stay bare.
            const double lips = std::hypot(u / 0.32, (v - b.mouth) / 0.1) - 1;
            cover *= coverage(lips * 0.1, soft);
            cover *= b.opacity;
            if (cover <= 0)
                continue;
            // Hair darkens the skin under it, keeping its shading, with a texture
            // from two uniform draws (Box-Muller).
            const double u1 = std::max(1e-12, rng.uniform()), u2 = rng.uniform();
            unsigned char& px = p.pixels[static_cast<size_t>(y) * p.width + x];
            const double hair =
                b.tone * px + b.texture * std::sqrt(-2 * std::log(u1)) * std::cos(2 * 3.14159265358979 * u2);
            const double value = (1 - cover) * px + cover * hair;
            px = static_cast<unsigned char>(std::clamp(std::floor(value + 0.5), 0.0, 255.0));
        }
}
