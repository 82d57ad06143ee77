#pragma once
// How a cost grows with image size: the exponent k of cost ~ pixels^k.

#include <vector>

struct SizePoint {
    double pixels;
    double cost;
};

// Least-squares slope of log(cost) over log(pixels); NaN with fewer than
// two distinct sizes or any value that is not positive.
double growthexponent(const std::vector<SizePoint>& points);
