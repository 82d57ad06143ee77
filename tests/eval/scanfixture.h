#pragma once
// What the tests that follow a face through the scan share: the sample photo
// and its labelled face, and a count of scan positions by brute force.

#include <functional>
#include <string>

#include "detector/windowscan.h"
#include "facematch.h"
#include "tools/photo/photo.h"

// The labelled face of the sample photo (tests/eval/fixture).
inline const Landmarks sampleface = {101.3, 50, 123, 51, 113.5, 62, 111.5, 72.5};

// Loads SAMPLE_PHOTO; false with the reason when it cannot be read.
inline bool loadsample(Photo& photo, std::string& why)
{
    return loadphoto(SAMPLE_PHOTO, photo, why);
}

// How many window positions of the scan of bs satisfy take(level, x, y).
inline long countpositions(const Blobspace& bs, const std::function<bool(int, int, int)>& take)
{
    long n = 0;
    for (int l = 0; l < scannedlevels(&bs); ++l)
        for (int x = windowmargin; x < bs.width[l] - windowmargin; ++x)
            for (int y = windowmargin; y < bs.height[l] - windowmargin; ++y)
                n += take(l, x, y);
    return n;
}
