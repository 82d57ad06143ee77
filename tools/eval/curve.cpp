/*
 * Builds the points of a sweep and picks from them: makecurve sorts and deduplicates the swept
 * values and records where the default lands, and bestwithin keeps, among the tallies whose false
 * positives per image stay within a budget, the one of highest rate, which ratewithin reads.
 */
#include "curve.h"

#include <algorithm>
#include <cstdio>

std::string Curve::setting(size_t i) const
{
    char text[96];
    std::snprintf(text, sizeof text, "%s=%g", parameter.c_str(), values[i]);
    return text;
}

Curve makecurve(const std::string& detector, const std::string& parameter,
                std::vector<double> values, double defaultvalue)
{
    values.push_back(defaultvalue);
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    Curve c;
    c.detector = detector;
    c.parameter = parameter;
    c.values = values;
    // The default was pushed before sorting, so find lands on it: values {5, 1, 3} with default 3
    // become {1, 3, 5} and defaultindex 1.
    c.defaultindex = std::find(values.begin(), values.end(), defaultvalue) - values.begin();
    return c;
}

long bestwithin(const std::vector<Tally>& points, double budget)
{
    long best = -1;
    for (size_t i = 0; i < points.size(); ++i) {
        const Tally& t = points[i];
        if (t.fpperimage() > budget)
            continue;
        // Strict comparisons keep the earlier point when both rate and false positives are equal.
        if (best < 0 || t.rate() > points[best].rate() ||
            (t.rate() == points[best].rate() && t.falsepos < points[best].falsepos))
            best = (long)i;
    }
    return best;
}

double ratewithin(const std::vector<Tally>& points, double budget)
{
    const long best = bestwithin(points, budget);
    return best < 0 ? -1.0 : points[best].rate();
}
