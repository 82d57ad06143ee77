#pragma once
// The detector called exactly as the MATLAB plug-in calls it, for the tools
// that measure it.

#include <vector>

#include "common/finaldetectionlist.h"

// One row of the plug-in's result: face centre as 1-based MATLAB column
// (horizontal) and row (vertical) index, and the face width in pixels.
struct FaceRow {
    double x;
    double y;
    double width;
};

// Runs the detection on an image of `rows` x `cols` gray bytes stored column
// by column (MATLAB's uint8 matrix storage) and returns the rows of the
// plug-in's result matrix, in its order.
std::vector<FaceRow> tovrinalfaces(const unsigned char* colmajor, int rows, int cols,
                                   float dthresh);

// The rows of the result matrix that the plug-in writes for these final
// detections, in its order.
std::vector<FaceRow> resultrows(FinalDetectionList& finals);
