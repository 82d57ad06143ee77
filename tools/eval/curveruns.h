#pragma once
// The curves of each detector: which settings are fixed, which one is swept,
// and how each runs an image. The peers' curves exist only when the tool was
// built with them (TOVRINAL_WITH_OPENCV, TOVRINAL_WITH_DLIB).

#include <string>
#include <vector>

#include "sweep.h"

// tovrinal as the plug-in runs it, over its detection threshold (default 0).
std::vector<CurveRun> tovrinalruns(const std::vector<double>& dthresh);

// OpenCV's frontal cascades (Haar default and alt2, LBP improved) from the
// folder holding haarcascades/ and lbpcascades/, at scale factors 1.1 and
// 1.26 and minimum size 20, over minNeighbors (default 3).
std::vector<CurveRun> opencvruns(const std::string& cascadedir,
                                 const std::vector<double>& neighbours);

// dlib's HOG frontal face detector on the image as is and upsampled once,
// over its adjust threshold (default 0).
std::vector<CurveRun> dlibruns(const std::vector<double>& adjust);
