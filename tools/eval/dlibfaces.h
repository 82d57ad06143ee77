#pragma once
// dlib's HOG frontal face detector as a peer. One scan per image at the
// lowest adjust threshold of the sweep returns every face with its
// confidence; a higher threshold keeps those of at least that confidence,
// which is what a scan at that threshold returns (its suppression of
// overlapping boxes keeps higher-scoring boxes first).

#include <vector>

#include "pixelrect.h"
#include "tools/photo/photo.h"

struct PeerHog;  // one detector; use it from one thread at a time

PeerHog* loadhog();
void freehog(PeerHog* hog);

struct ScoredRect {
    PixelRect rect;
    double confidence;
};

// The detector on the image as is (upsample 0) or enlarged once with
// pyramid_up (upsample 1, boxes mapped back to the image), at the given
// adjust threshold.
std::vector<ScoredRect> hogfaces(PeerHog* hog, const Photo& img, int upsample, double adjust);

// The rectangles of confidence >= adjust, in their order.
std::vector<PixelRect> withconfidence(const std::vector<ScoredRect>& faces, double adjust);
