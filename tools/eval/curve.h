#pragma once
// A detector swept over one of its settings: the points of one ROC curve.

#include <cstddef>
#include <string>
#include <vector>

#include "sizetally.h"
#include "tally.h"

struct Curve {
    std::string detector;        // name in the tables, e.g. "opencv-haar-default-sf1.1"
    std::string parameter;       // the swept setting, e.g. "minNeighbors"
    std::vector<double> values;  // ascending, no repeats
    size_t defaultindex = 0;     // the value the detector uses by default
    std::vector<Tally> points;   // one per value once the curve has been run
    std::vector<SizeTally> bysize;  // the same points by face size
    // The found rate by face size is read at the default setting (what a
    // caller of the plug-in gets) rather than at the best one within the budget.
    bool sizesatdefault = false;

    // "parameter=value" of one point.
    std::string setting(size_t i) const;
};

// A curve over the given values, sorted, repeats dropped, the default value
// added when it is missing.
Curve makecurve(const std::string& detector, const std::string& parameter,
                std::vector<double> values, double defaultvalue);

// The point of the best detection rate among those whose false positives
// per image do not exceed the budget (of equal rates the one with fewer
// false positives, then the first); -1 when none stays within it.
long bestwithin(const std::vector<Tally>& points, double budget);

// That point's detection rate; -1 when none stays within the budget.
double ratewithin(const std::vector<Tally>& points, double budget);
