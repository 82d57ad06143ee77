#pragma once
// Found faces by face size: the labelled faces of a detector setting counted
// in bins of their eye distance.

#include <vector>

#include "facematch.h"

// A bin of eye distances in pixels: low <= distance < high.
struct EyeBin {
    const char* name;
    double low;
    double high;
};

constexpr int eyebincount = 6;
extern const EyeBin eyebins[eyebincount];

// The bin that holds an eye distance (every distance has one).
int eyebin(double distance);

struct SizeTally {
    long faces[eyebincount] = {};
    long found[eyebincount] = {};

    // Adds one image: its faces and their pairing (detofface from matchfaces).
    void add(const std::vector<Landmarks>& labelled, const std::vector<int>& detofface);
    void add(const SizeTally& other);

    // found / faces of a bin; -1 when the bin holds no face.
    double rate(int bin) const;
};
