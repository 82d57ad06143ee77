/*
 * Counts labelled faces, and the ones paired with a detection, in fixed half-open eye-distance
 * bins. Per-thread tallies are merged with add(other).
 */
#include "sizetally.h"

#include <cmath>

const EyeBin eyebins[eyebincount] = {
    {"< 10 px", 0, 10},     {"10-15 px", 10, 15}, {"15-20 px", 15, 20},
    {"20-30 px", 20, 30},   {"30-60 px", 30, 60}, {">= 60 px", 60, HUGE_VAL},
};

int eyebin(double distance)
{
    int bin = 0;
    // Only lower bounds are tested, from bin 1 upward. For example, 12.5 passes 10 but not 15 and
    // gives bin 1; negative or NaN distances stay in bin 0.
    while (bin + 1 < eyebincount && distance >= eyebins[bin + 1].low)
        ++bin;
    return bin;
}

void SizeTally::add(const std::vector<Landmarks>& labelled, const std::vector<int>& detofface)
{
    for (size_t f = 0; f < labelled.size(); ++f) {
        const int bin = eyebin(eyedistance(labelled[f]));
        ++faces[bin];
        // A face counts as found when matchfaces paired it with a detection, shown by an index of
        // 0 or more.
        found[bin] += detofface[f] >= 0;
    }
}

void SizeTally::add(const SizeTally& other)
{
    for (int bin = 0; bin < eyebincount; ++bin) {
        faces[bin] += other.faces[bin];
        found[bin] += other.found[bin];
    }
}

double SizeTally::rate(int bin) const
{
    return faces[bin] > 0 ? (double)found[bin] / faces[bin] : -1.0;
}
