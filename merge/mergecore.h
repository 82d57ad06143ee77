#pragma once
// Grouping of the cascade's surviving windows into final detections.

#include "../common/detectionlist.h"
#include "../common/finaldetectionlist.h"

void merge(DetectionList* cands, FinalDetectionList* finals);

// True when the two boxes (centre x, centre y, half-size x, half-size y) belong together.
bool agree(int x1, int y1, int h1, int k1, int x2, int y2, int h2, int k2);

template <class T>
T mymax(T a, T b)
{
    return b > a ? b : a;
}
