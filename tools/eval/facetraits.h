#pragma once
// What a labelled face looks like, for telling which faces the detector
// misses: size, tilt, turn and contrast.

#include "facematch.h"
#include "tools/photo/photo.h"

struct FaceTraits {
    double eyedistance = 0;  // pixels
    double tilt = 0;         // roll of the eye line in degrees (y down: positive clockwise)
    double turn = 0;         // the nose's offset from the eye midpoint along the eye line,
                             // in eye distances (0 for a frontal face)
    double contrast = 0;     // standard deviation of the gray values in the face square
    double brightness = 0;   // their mean
};

// The face square is 2 eye distances wide around the face centre; the
// pixels whose centres lie in it and in the photo count.
FaceTraits facetraits(const Photo& img, const Landmarks& face);
