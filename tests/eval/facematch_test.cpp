#include <gtest/gtest.h>

#include "facematch.h"

namespace {

// A level face: eyes at (90, 100) and (110, 100), 20 px apart, mouth at
// (100, 124); its centre is (100, 112).
const Landmarks face{90, 100, 110, 100, 100, 112, 100, 124};

TEST(HitRule, EyesAndMouthInsideAndAtMostFourEyeDistancesWide)
{
    struct Case {
        FaceBox box;
        bool hit;
        const char* what;
    } cases[] = {
        {squarebox(100, 112, 40), true, "box around the face"},
        {squarebox(110, 112, 40), true, "image-left eye on the left edge"},
        {squarebox(110.5, 112, 40), false, "image-left eye just outside"},
        {squarebox(90, 112, 40), true, "image-right eye on the right edge"},
        {squarebox(89.5, 112, 40), false, "image-right eye just outside"},
        {squarebox(100, 120, 40), true, "eyes on the top edge"},
        {squarebox(100, 120.5, 40), false, "eyes just above"},
        {squarebox(100, 104, 40), true, "mouth on the bottom edge"},
        {squarebox(100, 103.5, 40), false, "mouth just below"},
        {squarebox(100, 112, 80), true, "four eye distances wide"},
        {squarebox(100, 112, 80.5), false, "wider than four eye distances"},
        {{100, 112, 30, 50}, true, "tall box holding all three"},
        {{100, 112, 40, 20}, false, "flat box missing eyes and mouth"},
        {{100, 112, 80.5, 30}, false, "the width counts, not the height"},
        {resultbox(111, 113, 40), true, "result row, 1-based: image-left eye on the left edge"},
        {resultbox(111.5, 113, 40), false, "result row, 1-based: image-left eye just outside"},
        {pixelbox(90, 88, 21, 37), true, "pixel rectangle from eye column to mouth row"},
        {pixelbox(91, 88, 20, 37), false, "pixel rectangle starting right of the eye"},
        {pixelbox(90, 88, 21, 36), false, "pixel rectangle ending above the mouth"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hits(c.box, face), c.hit) << c.what;

    // The nose plays no part.
    Landmarks nosefar = face;
    nosefar.nx = 300;
    EXPECT_TRUE(hits(squarebox(100, 112, 40), nosefar));
}

// A face like the one above, shifted by dx.
Landmarks faceat(double dx)
{
    Landmarks f = face;
    f.lex += dx;
    f.rex += dx;
    f.nx += dx;
    f.mx += dx;
    return f;
}

TEST(MatchFaces, ClosestCentresFirstOneToOne)
{
    std::vector<int> faceofdet, detofface;

    // Two detections on one face: the closer is taken wherever it is listed,
    // the other stays unpaired.
    matchfaces({face}, {squarebox(104, 112, 40), squarebox(101, 112, 40)}, faceofdet,
               detofface);
    EXPECT_EQ(faceofdet, (std::vector<int>{-1, 0}));
    EXPECT_EQ(detofface, (std::vector<int>{1}));

    // Faces 10 px apart (centres x 100 and 110). Detection 0 hits both, 4.5 px
    // from face 1 and 5.5 px from face 0; detection 1 hits face 0 only, 6 px
    // away. The closest pair comes first, so both faces are found (taking
    // each face's closest detection in face order would leave face 1 alone).
    matchfaces({faceat(0), faceat(10)}, {squarebox(105.5, 112, 40), squarebox(94, 112, 40)},
               faceofdet, detofface);
    EXPECT_EQ(faceofdet, (std::vector<int>{1, 0}));
    EXPECT_EQ(detofface, (std::vector<int>{1, 0}));

    // A close detection that does not hit is not paired.
    matchfaces({face}, {squarebox(100, 112, 90)}, faceofdet, detofface);
    EXPECT_EQ(faceofdet, (std::vector<int>{-1}));
    EXPECT_EQ(detofface, (std::vector<int>{-1}));

    // Equal distances: the lower face, then the lower detection index wins.
    matchfaces({face, face}, {squarebox(100, 112, 40), squarebox(100, 112, 40)}, faceofdet,
               detofface);
    EXPECT_EQ(detofface, (std::vector<int>{0, 1}));

    matchfaces({}, {squarebox(100, 112, 40)}, faceofdet, detofface);
    EXPECT_EQ(faceofdet, (std::vector<int>{-1}));
    EXPECT_TRUE(detofface.empty());
    matchfaces({face}, {}, faceofdet, detofface);
    EXPECT_TRUE(faceofdet.empty());
    EXPECT_EQ(detofface, (std::vector<int>{-1}));
}

}  // namespace
