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
    c.defaultindex = std::find(values.begin(), values.end(), defaultvalue) - values.begin();
    return c;
}

double ratewithin(const std::vector<Tally>& points, double budget)
{
    double best = -1;
    for (const Tally& t : points)
        if (t.fpperimage() <= budget)
            best = std::max(best, t.rate());
    return best;
}
