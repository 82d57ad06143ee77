#include <gtest/gtest.h>

#include "facematch.h"
#include "tally.h"

namespace {

// A level face whose eyes are `eye` pixels apart, eye midpoint at (cx, cy),
// mouth 1.1 eye distances below it.
Landmarks levelface(double cx, double cy, double eye)
{
    return {cx - eye / 2, cy, cx + eye / 2, cy, cx, cy + 0.6 * eye, cx, cy + 1.1 * eye};
}

TEST(Tally, CountsFindsBySizeAndFalsePositives)
{
    // Faces with eye distances 8, 15 and 25; the second and third are found,
    // and one detection matches nothing.
    std::vector<Landmarks> faces{levelface(50, 50, 8), levelface(150, 50, 15),
                                 levelface(250, 50, 25)};
    std::vector<FaceBox> refs;
    for (const Landmarks& f : faces)
        refs.push_back(referencebox(f));
    std::vector<FaceBox> dets{refs[2], {400, 400, 30}, refs[1]};
    std::vector<int> faceofdet, detofface;
    matchfaces(refs, dets, MatchRule(), faceofdet, detofface);

    Tally t;
    t.add(faces, dets, detofface, 0.5);
    t.add({}, {}, {}, 0.25);
    EXPECT_EQ(t.images, 2);
    EXPECT_EQ(t.faces, 3);
    EXPECT_EQ(t.found, 2);
    EXPECT_EQ(t.bigfaces[0], 2);
    EXPECT_EQ(t.bigfound[0], 2);
    EXPECT_EQ(t.bigfaces[1], 1);
    EXPECT_EQ(t.bigfound[1], 1);
    EXPECT_EQ(t.detections, 3);
    EXPECT_EQ(t.falsepos, 1);
    EXPECT_DOUBLE_EQ(t.seconds, 0.75);
    EXPECT_EQ(t.widthpereye, (std::vector<double>{2.0, 2.0}));
}

}  // namespace
