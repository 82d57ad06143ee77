/*
 * Fits the exponent k in cost ~ pixels^k as the least-squares slope of log cost over log pixels.
 * It computes the means first, then the centred sums.
 */
#include "growth.h"

#include <cmath>
#include <limits>

double growthexponent(const std::vector<SizePoint>& points)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (points.size() < 2)
        return nan;
    double mx = 0, my = 0;
    for (const SizePoint& p : points) {
        if (!(p.pixels > 0) || !(p.cost > 0))
            return nan;
        mx += std::log(p.pixels);
        my += std::log(p.cost);
    }
    mx /= points.size();
    my /= points.size();
    double sxx = 0, sxy = 0;
    for (const SizePoint& p : points) {
        const double dx = std::log(p.pixels) - mx;
        sxx += dx * dx;
        sxy += dx * (std::log(p.cost) - my);
    }
    // Points that all share one pixel count give sxx zero and therefore NaN. Costs of 10 and 40 at
    // 1 and 4 megapixels give slope 1.
    return sxx > 0 ? sxy / sxx : nan;
}
