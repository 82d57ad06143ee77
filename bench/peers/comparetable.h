#pragma once
// The markdown tables of a comparison: time per image and peak memory per
// image size, both also as ratios to the reference detector, the growth of
// time with pixel count, and the sanity figures.

#include <string>
#include <vector>

#include "resultline.h"

struct ImageSize {
    int width;
    int height;
};

// Three tables (time, memory, faces per image and absolute peak), each with
// one row per detector in the given order and one column per size and
// figure. Cells without a result, and ratios without a positive reference
// value, show "-".
std::string comparetable(const std::vector<std::string>& detectors,
                         const std::vector<ImageSize>& sizes,
                         const std::vector<PeerResult>& results, const std::string& reference);

// A number with as many decimals as three significant digits need (at
// most two), for times and sizes that span several orders of magnitude.
std::string shortnumber(double v);
