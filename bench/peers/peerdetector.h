#pragma once
// One face detector under measurement, split into the steps that the
// benchmark times or charges to memory separately.

#include <memory>
#include <string>
#include <vector>

#include "tools/photo/photo.h"

class PeerDetector {
public:
    virtual ~PeerDetector() = default;

    // Converts the photos to the detector's own input; neither timed nor
    // charged to the detector's memory.
    virtual void prepare(const std::vector<Photo>& photos) = 0;

    // Creates the detector (loads its model); charged to its memory.
    // False with a message when the model cannot be loaded.
    virtual bool load(std::string& error) = 0;

    // Detects on prepared image i; returns the number of faces reported.
    virtual int detect(size_t i) = 0;
};

// tovrinal's core called as the MATLAB plug-in calls it.
std::unique_ptr<PeerDetector> maketovrinalpeer();

// OpenCV's CascadeClassifier with the given cascade file.
std::unique_ptr<PeerDetector> makeopencvpeer(const std::string& cascadepath);

// dlib's HOG frontal face detector, on the image as is or upsampled once.
std::unique_ptr<PeerDetector> makedlibpeer(bool upsample);
