#include <gtest/gtest.h>

#include "sizetally.h"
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

// A face whose eyes lie the given distance apart.
Landmarks faceofsize(double distance)
{
    return {0, 0, distance, 0, 0.5 * distance, 0.5 * distance, 0.5 * distance, distance};
}

TEST(SizeTally, CountsFacesAndFoundOnesByEyeDistance)
{
    // Bin edges belong to the bin above them.
    const struct {
        double distance;
        int bin;
    } cases[] = {{0, 0}, {9.99, 0}, {10, 1}, {14.9, 1}, {15, 2}, {20, 3}, {29.9, 3},
                 {30, 4}, {59.9, 4}, {60, 5}, {400, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(eyebin(c.distance), c.bin) << c.distance;

    SizeTally t;
    t.add({faceofsize(8), faceofsize(12), faceofsize(13), faceofsize(70)}, {-1, 3, -1, 0});
    t.add({faceofsize(12)}, {0});
    const long faces[eyebincount] = {1, 3, 0, 0, 0, 1};
    const long found[eyebincount] = {0, 2, 0, 0, 0, 1};
    for (int bin = 0; bin < eyebincount; ++bin) {
        EXPECT_EQ(t.faces[bin], faces[bin]) << bin;
        EXPECT_EQ(t.found[bin], found[bin]) << bin;
    }
    EXPECT_DOUBLE_EQ(t.rate(1), 2.0 / 3);
    EXPECT_LT(t.rate(2), 0);  // no face in the bin

    SizeTally sum;
    sum.add(t);
    sum.add(t);
    EXPECT_EQ(sum.faces[1], 6);
    EXPECT_EQ(sum.found[5], 2);
}

}  // namespace
