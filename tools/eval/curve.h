#pragma once
// A detector swept over one of its settings: the points of one ROC curve.

#include <cstddef>
#include <string>
#include <vector>

#include "tally.h"

struct Curve {
    std::string detector;        // name in the tables, e.g. "opencv-haar-default-sf1.1"
    std::string parameter;       // the swept setting, e.g. "minNeighbors"
    std::vector<double> values;  // ascending, no repeats
    size_t defaultindex = 0;     // the value the detector uses by default
    std::vector<Tally> points;   // one per value once the curve has been run

    // "parameter=value" of one point.
    std::string setting(size_t i) const;
};

// A curve over the given values, sorted, repeats dropped, the default value
// added when it is missing.
Curve makecurve(const std::string& detector, const std::string& parameter,
                std::vector<double> values, double defaultvalue);

// The best detection rate among the points whose false positives per image
// do not exceed the budget; -1 when none stays within it.
double ratewithin(const std::vector<Tally>& points, double budget);
