#pragma once
// One detection run: candidate list, cascade driver and merging.

#include "../common/detectionlist.h"
#include "../common/finaldetectionlist.h"
#include "../pyramid/blobspace.h"

class Detector {
public:
    DetectionList* cands;       // candidate windows
    FinalDetectionList* finals; // merged detections
    int lastwidth;              // level-0 size of the last run, -1 before the first
    int lastheight;

    Detector();
    ~Detector();
    Detector(const Detector&) = delete;
    Detector& operator=(const Detector&) = delete;

    void run(Blobspace* bs, float cthresh, float dthresh);
};

// Runs the cascade over the list: stage1, then each later stage while candidates remain.
void detect(Blobspace* bs, DetectionList* list, int cgate, int dgate);
