#pragma once
// Merged detections: boxes in level-0 pixels of the pyramid's axes.

#include "array.h"

struct FinalDetection {
    short x;        // centre along the plane row
    short y;        // centre across rows
    short rx;       // half-size along x (box covers x - rx .. x + rx)
    short ry;       // half-size along y
    short members;  // candidates merged into the box
};

class FinalDetectionList : public Array<FinalDetection> {
public:
    int count;  // records in use, 0 .. count - 1

    explicit FinalDetectionList(int n) : Array<FinalDetection>(n), count(0) {}
};
