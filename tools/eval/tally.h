#pragma once
// Counts of one detector setting over the validation photos.

#include <string>
#include <vector>

#include "facematch.h"

// Eye distances (pixels) from which on faces are also counted separately.
constexpr double tallymineye[2] = {10.0, 20.0};

struct Tally {
    long images = 0;
    long faces = 0;          // annotated faces
    long found = 0;          // of them matched by a detection
    long bigfaces[2] = {};   // faces with eye distance >= tallymineye[k]
    long bigfound[2] = {};
    long detections = 0;
    long falsepos = 0;       // detections matched to no annotated face
    double seconds = 0;      // detection time summed over images
    std::vector<double> widthpereye;  // matched detections: width / eye distance

    // Adds one image: its annotated faces, its detections and the matching
    // (detofface from matchfaces), and the time that its detection took.
    void add(const std::vector<Landmarks>& faces, const std::vector<FaceBox>& dets,
             const std::vector<int>& detofface, double seconds);
};

// Column titles that match summaryline.
std::string summaryheader();

// One line with the rates, false positives and timing of a setting.
std::string summaryline(const std::string& detector, const std::string& setting,
                        const Tally& t);
