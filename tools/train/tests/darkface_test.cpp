// A darkened face: the oval around the face is darkened by the drawn factor,
// in the face's own frame, fading at its edge, and the surroundings stay.

#include <gtest/gtest.h>

#include "tools/train/darkface.h"
#include "tools/train/tests/flatphoto.h"

namespace {

DarkFace halftone()
{
    DarkFace d{};
    d.tone = 0.5;
    d.halfwidth = 1.2;
    d.halfheight = 1.8;
    d.down = 0.6;
    d.edge = 0.4;
    return d;
}

}  // namespace

TEST(DarkFace, DarkensTheOvalAlongTheFaceAndLeavesTheSurroundings)
{
    // Eye distance 20 px: the oval's centre lies 12 px below the eye midpoint
    // (along the face's down direction), 24 px wide and 36 px high on each side.
    struct Case {
        double lex, ley, rex, rey;
        int chinx, chiny;    // 1.6 eye distances down the face: inside the oval
        int besidex, besidey;  // 1.6 eye distances across the face: outside it
    } cases[] = {
        {40, 50, 60, 50, 50, 82, 82, 62},  // upright
        {50, 40, 50, 60, 18, 50, 38, 18},  // turned a quarter: down the face is to the left
    };
    for (const Case& c : cases) {
        Photo p = flatphoto(100, 100, 200);
        putdarkface(p, halftone(), c.lex, c.ley, c.rex, c.rey);
        EXPECT_EQ(p.at(50, 50), 100) << "eye midpoint not darkened by the tone";
        EXPECT_EQ(p.at(c.chinx, c.chiny), 100) << "chin not darkened";
        EXPECT_EQ(p.at(c.besidex, c.besidey), 200) << "darkened beside the face";
        EXPECT_EQ(p.at(0, 0), 200);
    }
}

TEST(DarkFace, EdgeFadesBetweenTheToneAndTheSurroundings)
{
    Photo p = flatphoto(100, 100, 200);
    putdarkface(p, halftone(), 40, 50, 60, 50);
    // Along the eye axis through the oval's centre (row 62): inside at the
    // centre, outside beyond 24 + 4 px, in between on the edge.
    const int inside = p.at(50, 62), edge = p.at(50 + 24, 62), outside = p.at(50 + 29, 62);
    EXPECT_EQ(inside, 100);
    EXPECT_GT(edge, 100);
    EXPECT_LT(edge, 200);
    EXPECT_EQ(outside, 200);
}
