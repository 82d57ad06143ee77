#pragma once
// Counts of one detector setting over a labelled set: one point of a curve.

#include <vector>

struct Tally {
    long images = 0;
    long faces = 0;       // labelled faces
    long found = 0;       // of them paired with a detection
    long detections = 0;
    long falsepos = 0;    // detections paired with no labelled face
    double seconds = 0;   // detection time summed over images

    // Adds one image: the pairing of its faces (detofface from matchfaces),
    // its number of detections, and the time its detection took.
    void add(const std::vector<int>& detofface, long detections, double seconds);
    void add(const Tally& other);

    double rate() const;         // found / faces, 0 without faces
    double fpperimage() const;   // falsepos / images, 0 without images
    double msperimage() const;
};
