#include "gates.h"

#include <climits>

namespace {

// Truncates v toward zero after clamping it into low .. high. v is not NaN.
int clampedtruncation(double v, int low, int high)
{
    if (v <= (double)low)
        return low;
    if (v >= (double)high)
        return high;
    return (int)v;
}

}  // namespace

int contrastgate(float cthresh)
{
    if (cthresh != cthresh)
        cthresh = 0.0f;
    double gate = ((double)cthresh - 0.5) * 1000.0;
    return clampedtruncation(gate, INT_MIN, INT_MAX - 16319);
}

int decisiongate(float dthresh)
{
    if (dthresh != dthresh)
        dthresh = 0.0f;
    float difference = dthresh - 7.0f;
    float gate = difference * -100000.0f;
    // The float value is widened exactly, so the clamp only touches values
    // whose truncation would not fit.
    return clampedtruncation((double)gate, INT_MIN + 727941, INT_MAX);
}
