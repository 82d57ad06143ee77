#include <gtest/gtest.h>

#include <cmath>

#include "facematch.h"

namespace {

TEST(ReferenceBox, CentredBetweenEyesAndMouthTwoEyeDistancesWide)
{
    Landmarks f{10, 20, 30, 20, 20, 32, 20, 42};
    FaceBox b = referencebox(f);
    EXPECT_DOUBLE_EQ(b.x, 20);
    EXPECT_DOUBLE_EQ(b.y, 31);
    EXPECT_DOUBLE_EQ(b.size, 40);

    // A rolled face keeps its size: the eye distance is measured along the
    // line through both eyes.
    Landmarks rolled{0, 0, 12, 16, 0, 0, 6, 8};
    EXPECT_DOUBLE_EQ(eyedistance(rolled), 20);
    EXPECT_DOUBLE_EQ(referencebox(rolled).size, 40);
}

TEST(MatchCost, OffsetAndSizeLimits)
{
    const FaceBox ref{100, 100, 40};  // offset limit 12 px, sizes 20 to 80
    const MatchRule rule;
    struct Case {
        FaceBox det;
        bool matches;
        const char* what;
    } cases[] = {
        {{100, 100, 40}, true, "identical"},
        {{112, 100, 40}, true, "offset at the limit"},
        {{100, 87.5, 40}, false, "offset beyond the limit"},
        {{108.5, 108.5, 40}, false, "diagonal offset beyond the limit (12.02 px)"},
        {{100, 100, 20}, true, "half the size"},
        {{100, 100, 19.9}, false, "below half the size"},
        {{100, 100, 80}, true, "twice the size"},
        {{100, 100, 80.1}, false, "above twice the size"},
        {{100, 100, 0}, false, "empty box"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchcost(ref, c.det, rule) >= 0, c.matches) << c.what;

    EXPECT_DOUBLE_EQ(matchcost(ref, {100, 100, 40}, rule), 0);
    // Half the offset limit and half the log-size limit on either side.
    EXPECT_NEAR(matchcost(ref, {106, 100, 40 * std::sqrt(2.0)}, rule), 1.0, 1e-12);
    EXPECT_NEAR(matchcost(ref, {100, 94, 40 / std::sqrt(2.0)}, rule), 1.0, 1e-12);
}

TEST(MatchFaces, EachFaceAndDetectionIsUsedOnce)
{
    const MatchRule rule;
    std::vector<int> faceofdet, detofface;

    // Two detections on one face: the better one is taken wherever it is
    // listed, the other stays a false positive.
    std::vector<FaceBox> one{{100, 100, 40}};
    matchfaces(one, {{108, 100, 40}, {101, 100, 40}}, rule, faceofdet, detofface);
    EXPECT_EQ(faceofdet, (std::vector<int>{-1, 0}));
    EXPECT_EQ(detofface, (std::vector<int>{1}));

    // One detection that fits two neighbouring faces goes to the closer.
    std::vector<FaceBox> two{{100, 100, 40}, {110, 100, 40}};
    matchfaces(two, {{107, 100, 40}}, rule, faceofdet, detofface);
    EXPECT_EQ(faceofdet, (std::vector<int>{1}));
    EXPECT_EQ(detofface, (std::vector<int>{-1, 0}));

    // Equal costs: the lower indices win, so the result is reproducible.
    matchfaces(one, {{100, 100, 40}, {100, 100, 40}}, rule, faceofdet, detofface);
    EXPECT_EQ(faceofdet, (std::vector<int>{0, -1}));

    matchfaces({}, {{100, 100, 40}}, rule, faceofdet, detofface);
    EXPECT_EQ(faceofdet, (std::vector<int>{-1}));
    EXPECT_TRUE(detofface.empty());
    matchfaces(one, {}, rule, faceofdet, detofface);
    EXPECT_TRUE(faceofdet.empty());
    EXPECT_EQ(detofface, (std::vector<int>{-1}));
}

}  // namespace
