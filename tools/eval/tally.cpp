/*
 * Accumulates one setting's counts image by image and merges per-thread tallies. Each rate divides
 * the pooled sums over all faces or images; it does not average per-image rates.
 */
#include "tally.h"

void Tally::add(const std::vector<int>& detofface, long dets, double s)
{
    long paired = 0;
    for (int d : detofface)
        paired += d >= 0;
    ++images;
    faces += (long)detofface.size();
    found += paired;
    detections += dets;
    // Detections left unpaired count as false positives; for example, 5 detections with 3 paired
    // faces add 2.
    falsepos += dets - paired;
    seconds += s;
}

void Tally::add(const Tally& o)
{
    images += o.images;
    faces += o.faces;
    found += o.found;
    detections += o.detections;
    falsepos += o.falsepos;
    seconds += o.seconds;
}

double Tally::rate() const
{
    return faces > 0 ? (double)found / faces : 0.0;
}

double Tally::fpperimage() const
{
    return images > 0 ? (double)falsepos / images : 0.0;
}

double Tally::msperimage() const
{
    return images > 0 ? 1000.0 * seconds / images : 0.0;
}
