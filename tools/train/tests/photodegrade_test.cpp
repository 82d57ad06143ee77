// Sharpening a canvas: edges overshoot on both sides, flat areas stay, and
// values stay within the gray range.

#include <gtest/gtest.h>

#include "tools/train/photodegrade.h"

TEST(Sharpen, EdgesOvershootFlatAreasStay)
{
    // A vertical step from 100 to 160 at column 20 of a 40 x 10 photo.
    Photo p;
    p.width = 40;
    p.height = 10;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.pixels.push_back(x < 20 ? 100 : 160);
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
