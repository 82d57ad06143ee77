#include <gtest/gtest.h>

#include "tally.h"

namespace {

TEST(Tally, CountsFoundFacesAndUnpairedDetections)
{
    Tally t;
    // Three faces, two found, four detections: two false positives.
    t.add({2, -1, 0}, 4, 0.5);
    // No faces, one detection.
    t.add({}, 1, 0.25);
    EXPECT_EQ(t.images, 2);
    EXPECT_EQ(t.faces, 3);
    EXPECT_EQ(t.found, 2);
    EXPECT_EQ(t.detections, 5);
    EXPECT_EQ(t.falsepos, 3);
    EXPECT_DOUBLE_EQ(t.rate(), 2.0 / 3);
    EXPECT_DOUBLE_EQ(t.fpperimage(), 1.5);
    EXPECT_DOUBLE_EQ(t.msperimage(), 375);

    Tally sum;
    sum.add(t);
    sum.add(t);
    EXPECT_EQ(sum.images, 4);
    EXPECT_EQ(sum.falsepos, 6);
    EXPECT_DOUBLE_EQ(sum.rate(), t.rate());

    Tally empty;
    EXPECT_EQ(empty.rate(), 0);
    EXPECT_EQ(empty.fpperimage(), 0);
    EXPECT_EQ(empty.msperimage(), 0);
}

}  // namespace
