// Eyeglasses for the positive canvases.

#include "eyeglasses.h"

#include <algorithm>
#include <cmath>

Eyeglasses drawglasses(Random& rng)
{
    Eyeglasses g;
    g.halfwidth = rng.uniform(0.36, 0.46);
    g.halfheight = rng.uniform(0.22, 0.32);
    g.roundness = rng.uniform(2.0, 4.0);
    g.spread = rng.uniform(0.0, 0.08);
    g.drop = rng.uniform(-0.02, 0.08);
    g.thickness = rng.uniform(0.02, 0.08);
    g.frame = rng.uniform() < 0.75 ? rng.uniform(5, 70) : rng.uniform(140, 230);
    g.opacity = rng.uniform(0.55, 1.0);
    g.tint = rng.uniform() < 0.15 ? rng.uniform(0.45, 0.85) : 1.0;
    g.temples = rng.uniform() < 0.7;
    return g;
}

namespace {

// Signed distance (eye distances, negative inside) to a lens outline,
// approximated from the superellipse's implicit function.
double lensdistance(const Eyeglasses& g, double u, double v)
{
    const double x = std::fabs(u) / g.halfwidth, y = std::fabs(v) / g.halfheight;
    const double r = std::pow(std::pow(x, g.roundness) + std::pow(y, g.roundness), 1.0 / g.roundness);
    return (r - 1) * std::min(g.halfwidth, g.halfheight);
}

// Distance from (u, v) to the segment a-b.
double segmentdistance(double u, double v, double au, double av, double bu, double bv)
{
    const double du = bu - au, dv = bv - av;
    const double t = std::clamp(((u - au) * du + (v - av) * dv) / (du * du + dv * dv), 0.0, 1.0);
    return std::hypot(u - au - t * du, v - av - t * dv);
}

}  // namespace

void puteyeglasses(Photo& p, const Eyeglasses& g, double lex, double ley, double rex, double rey)
{
    const double d = std::hypot(rex - lex, rey - ley);
    if (!(d > 1))
        return;
    const double ax = (rex - lex) / d, ay = (rey - ley) / d;  // along the eyes
    const double cx = 0.5 * (lex + rex), cy = 0.5 * (ley + rey);
    const double pixel = 1.0 / d;                           // one pixel in eye distances
    const double half = 0.5 * std::max(g.thickness, 0.7 * pixel);
    const double centre = 0.5 + g.spread;
    const double reach = 1.3 * d;
    const int x0 = std::max(0, static_cast<int>(cx - reach)), x1 = std::min(p.width - 1, static_cast<int>(cx + reach));
    const int y0 = std::max(0, static_cast<int>(cy - reach)), y1 = std::min(p.height - 1, static_cast<int>(cy + reach));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Face frame: u along the eyes, v downwards, in eye distances.
            const double u = ((x - cx) * ax + (y - cy) * ay) / d;
            const double v = (-(x - cx) * ay + (y - cy) * ax) / d - g.drop;
            const double lu = std::fabs(u) - centre;  // both lenses alike
            const double inside = lensdistance(g, lu, v);
            double line = std::fabs(inside);
            // The bridge between the lenses' inner edges, a little above their middle.
            const double inner = centre - g.halfwidth;
            line = std::min(line, segmentdistance(u, v, -inner, -0.25 * g.halfheight, inner, -0.25 * g.halfheight));
            if (g.temples) {
                const double outer = centre + g.halfwidth;
                line = std::min(line, segmentdistance(std::fabs(u), v, outer, -0.5 * g.halfheight, 1.2,
                                                      -0.55 * g.halfheight));
            }
            // Coverage of the line with an edge one pixel soft.
            const double cover = std::clamp(0.5 + (half - line) / pixel, 0.0, 1.0) * g.opacity;
            unsigned char& px = p.pixels[static_cast<size_t>(y) * p.width + x];
            double value = px;
            if (g.tint < 1 && inside < 0)
                value *= g.tint;
            value = (1 - cover) * value + cover * g.frame;
            px = static_cast<unsigned char>(std::clamp(std::floor(value + 0.5), 0.0, 255.0));
        }
}
