#pragma once
// Grouping of the cascade's surviving windows into final detections.

#include "../common/detectionlist.h"
#include "../common/finaldetectionlist.h"

// What merge made of the windows, for the tools that explain its result.
struct MergeTrace {
    Array<int> groupof;         // per candidate, in chain order: the index of its group
    FinalDetectionList groups;  // every group before suppression; count: how many
    Array<int> dropped;         // per group: 1 when suppression dropped it, else 0

    MergeTrace() : groups(0) {}
};

// Groups the live candidates into finals; with a trace, also records each
// candidate's group and every group's fate.
void merge(DetectionList* cands, FinalDetectionList* finals, MergeTrace* trace = nullptr);

// The factor that carries a coordinate of a level to level 0: 2^(level/3),
// computed in double precision and kept in single precision.
float levelfactor(int level);

// The half-size of a window's box on the level of the given factor.
int boxhalf(float factor);

// A window's centre coordinate carried to level-0 pixels by its level's factor.
short boxcentre(short c, float factor);

// True when the two boxes (centre x, centre y, half-size x, half-size y) belong together.
bool agree(int x1, int y1, int h1, int k1, int x2, int y2, int h2, int k2);

template <class T>
T mymax(T a, T b)
{
    return b > a ? b : a;
}
