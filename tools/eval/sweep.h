#pragma once
// Running a curve over a labelled set: every image at every value of the
// sweep, paired with its labels and counted.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "curve.h"
#include "facematch.h"
#include "groundtruth.h"
#include "tools/photo/photo.h"

// What a detector found in one image at each value of its sweep, and how
// long each value took.
struct ImageSweep {
    std::vector<std::vector<FaceBox>> dets;
    std::vector<double> seconds;
};

// A detector that runs one image at all values of a sweep. The peers'
// detectors cannot be shared between threads: each thread makes its own.
class SweepDetector {
public:
    virtual ~SweepDetector() = default;
    virtual void detect(const Photo& img, const std::vector<double>& values, ImageSweep& out) = 0;
};

// Makes the detector for one thread; null with a message when it cannot.
using DetectorMaker = std::function<std::unique_ptr<SweepDetector>(std::string& error)>;

// A curve and how to make its detector.
struct CurveRun {
    Curve curve;
    DetectorMaker make;
};

// Runs every image (in parallel when OpenMP is on) and fills curve.points;
// defaultdets receives per image the detections at the default value.
bool runcurve(CurveRun& run, const std::vector<AnnotatedImage>& labels,
              const std::vector<Photo>& photos, std::vector<std::vector<FaceBox>>& defaultdets,
              std::string& error);
