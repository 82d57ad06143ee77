// Eyeglasses on a canvas: the frame lies around the eyes in the face's own
// frame, whatever the tilt, and leaves the eyes and the rest of the face alone.

#include <gtest/gtest.h>

#include <cmath>

#include "tools/train/eyeglasses.h"
#include "tools/train/tests/flatphoto.h"

namespace {

Eyeglasses clearframe()
{
    Eyeglasses g{};
    g.halfwidth = 0.4;
    g.halfheight = 0.25;
    g.roundness = 2;
    g.spread = 0;
    g.drop = 0;
    g.thickness = 0.1;
    g.frame = 20;
    g.opacity = 1;
    g.tint = 1;
    g.temples = false;
    return g;
}

}  // namespace

TEST(Eyeglasses, FrameSurroundsTheEyesAlongTheirAxis)
{
    // Eye distance 20 px; the lens around an eye spans +-8 px along the eye axis.
    struct Case {
        double lex, ley, rex, rey;
        int outerx, outery;  // on the image-right lens's outer edge
    } cases[] = {
        {40, 50, 60, 50, 68, 50},  // upright
        {50, 40, 50, 60, 50, 68},  // turned a quarter: eyes one above the other
        {60, 50, 40, 50, 32, 50},  // mirrored
    };
    for (const Case& c : cases) {
        Photo p = flatphoto(100, 100, 200);
        puteyeglasses(p, clearframe(), c.lex, c.ley, c.rex, c.rey);
        EXPECT_LT(p.at(c.outerx, c.outery), 60) << "no frame at the lens edge";
        EXPECT_EQ(p.at(static_cast<int>(c.lex), static_cast<int>(c.ley)), 200) << "clear lens changed the eye";
        EXPECT_EQ(p.at(static_cast<int>(c.rex), static_cast<int>(c.rey)), 200);
        EXPECT_EQ(p.at(5, 95), 200) << "drawn far from the eyes";
    }
}

TEST(Eyeglasses, TintedLensesDarkenTheEyesOnly)
{
    Photo p = flatphoto(100, 100, 200);
    Eyeglasses g = clearframe();
    g.tint = 0.5;
    puteyeglasses(p, g, 40, 50, 60, 50);
    EXPECT_EQ(p.at(40, 50), 100);
    EXPECT_EQ(p.at(50, 80), 200);
}
