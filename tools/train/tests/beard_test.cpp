// Beards on a canvas: hair over the jaw, chin and upper lip in the face's own
// frame, whatever the tilt; the eyes, the lips and the rest stay as they were.

#include <gtest/gtest.h>

#include <cmath>

#include "tools/train/beard.h"
#include "tools/train/tests/flatphoto.h"

namespace {

Beard plainbeard(BeardStyle style)
{
    return Beard{style, 1.0, 1.8, 0.5, 1.1, 0.5, 1.0, 0.0};
}

}  // namespace

TEST(Beard, CoversJawAndChinButNotEyesOrLips)
{
    // Eye distance 20 px; points in the face frame (along the eyes, down) map
    // to pixels through the eye midpoint and the eye axis.
    struct Case {
        double lex, ley, rex, rey;
    } cases[] = {
        {40, 30, 60, 30},  // upright
        {70, 40, 70, 60},  // turned a quarter: the face looks to the image-left
        {42, 24, 58, 36},  // tilted by 37 degrees
    };
    for (const Case& c : cases) {
        const double cx = 0.5 * (c.lex + c.rex), cy = 0.5 * (c.ley + c.rey);
        const double ax = (c.rex - c.lex) / 20, ay = (c.rey - c.ley) / 20;
        auto at = [&](const Photo& p, double u, double v) {
            return p.at(static_cast<int>(std::lround(cx + 20 * (u * ax - v * ay))),
                        static_cast<int>(std::lround(cy + 20 * (u * ay + v * ax))));
        };
        Photo p = flatphoto(120, 120, 200);
        Random rng(1);
        putbeard(p, plainbeard(BeardStyle::full), c.lex, c.ley, c.rex, c.rey, rng);
        EXPECT_EQ(at(p, 0, 1.5), 100) << "chin not covered";
        EXPECT_EQ(at(p, 0.7, 1.1), 100) << "jaw beside the mouth not covered";
        EXPECT_EQ(at(p, 0, 0.92), 100) << "upper lip not covered";
        EXPECT_EQ(at(p, 0, 1.1), 200) << "lips covered";
        EXPECT_EQ(at(p, -0.5, 0), 200) << "eye covered";
        EXPECT_EQ(at(p, 0, 2.3), 200) << "drawn below the chin";
    }
}

TEST(Beard, GoateeAndMoustacheStayNearTheMouth)
{
    Photo goatee = flatphoto(100, 100, 200), moustache = flatphoto(100, 100, 200);
    Random rng(1);
    putbeard(goatee, plainbeard(BeardStyle::goatee), 40, 30, 60, 30, rng);
    putbeard(moustache, plainbeard(BeardStyle::moustache), 40, 30, 60, 30, rng);
    EXPECT_EQ(goatee.at(50, 60), 100);     // chin
    EXPECT_EQ(goatee.at(64, 52), 200);     // jaw beside the mouth
    EXPECT_EQ(moustache.at(50, 48), 100);  // upper lip
    EXPECT_EQ(moustache.at(50, 60), 200);  // chin
}
