// Sharpening a canvas: edges overshoot on both sides, flat areas stay,
// values stay within the gray range, and the random draw keeps to its share
// and strength; the contrast draw keeps to its range.

#include <gtest/gtest.h>

#include <algorithm>

#include "tools/train/photodegrade.h"

namespace {

// A vertical step from 100 to 160 at column 20.
Photo stepphoto(int width, int height)
{
    Photo p;
    p.width = width;
    p.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.pixels.push_back(x < 20 ? 100 : 160);
    return p;
}

}  // namespace

TEST(Sharpen, EdgesOvershootFlatAreasStay)
{
    Photo p = stepphoto(40, 10);
    Photo strong = p;
    sharpenphoto(p, 1.0, 1.0);
    EXPECT_LT(p.at(19, 5), 100);
    EXPECT_GT(p.at(20, 5), 160);
    EXPECT_EQ(p.at(2, 5), 100);
    EXPECT_EQ(p.at(37, 5), 160);
    // A strong enough mask clips at black and white instead of wrapping round.
    sharpenphoto(strong, 1.0, 20.0);
    EXPECT_EQ(strong.at(19, 5), 0);
    EXPECT_EQ(strong.at(20, 5), 255);
}

TEST(Sharpen, DrawnForTheShareAskedAndNoStrongerThanItsLimit)
{
    const Photo step = stepphoto(40, 4);
    // The overshoot of a mask of strength 0.3 at radius 1.2 px bounds what a
    // limit of 0.3 may do; share 0 never sharpens.
    Photo weakest = step;
    sharpenphoto(weakest, 1.2, 0.3);
    int sharpened = 0;
    for (int i = 0; i < 200; ++i) {
        Random rng(static_cast<uint64_t>(i) + 1);
        Photo p = step;
        EXPECT_FALSE(maybesharpen(p, 0, 1.2, rng));
        EXPECT_EQ(p.pixels, step.pixels);
        const bool did = maybesharpen(p, 0.5, 0.3, rng);
        sharpened += did;
        EXPECT_EQ(p.pixels != step.pixels, did);
        EXPECT_GE(p.at(19, 1), weakest.at(19, 1) - 1);
        EXPECT_LE(p.at(20, 1), weakest.at(20, 1) + 1);
    }
    EXPECT_GT(sharpened, 70);
    EXPECT_LT(sharpened, 130);
}

TEST(Degrade, ContrastKeepsItsRangeAndTheDefaultDraws)
{
    DegradeOptions standard, wide;
    wide.maxcontrast = 1.5;
    double most = 0, least = 10;
    for (int i = 0; i < 2000; ++i) {
        Random a(static_cast<uint64_t>(i) + 1), b(static_cast<uint64_t>(i) + 1);
        const Degradation d = drawdegradation(a, standard), w = drawdegradation(b, wide);
        EXPECT_GE(d.contrast, standard.mincontrast);
        EXPECT_LE(d.contrast, 1.15);
        EXPECT_LE(w.contrast, 1.5);
        // The same draws otherwise: a wider range changes nothing else.
        EXPECT_EQ(d.gamma, w.gamma);
        EXPECT_EQ(d.quality, w.quality);
        EXPECT_EQ(d.noise, w.noise);
        most = std::max(most, w.contrast);
        least = std::min(least, w.contrast);
    }
    EXPECT_GT(most, 1.4);
    EXPECT_LT(least, 0.65);
}
