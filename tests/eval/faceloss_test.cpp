// Where a face is lost, its traits, and the loss report's tables, on faces
// and photos written by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "faceloss.h"
#include "losstable.h"

namespace {

TEST(FaceLoss, OutcomeIsTheFirstPlaceThatLosesTheFace)
{
    // Three steps: stage 1 and two more; alive counts the hitting windows
    // after each, groups the merge groups of the survivors.
    struct Case {
        FaceWindows w;
        bool paired;
        int last;
        Outcome outcome;
        const char* what;
    } cases[] = {
        {{0, {0, 0, 0}, {}}, false, -1, Outcome::nowindow, "no window of the scan hits it"},
        {{0, {0, 0, 0}, {}}, true, -1, Outcome::found,
         "paired with a box that no window of its own hits"},
        {{40, {0, 0, 0}, {}}, false, -1, Outcome::cascade, "all die at the gate or stage 1"},
        {{40, {12, 3, 0}, {}}, false, 1, Outcome::cascade, "the last one dies in the last stage"},
        {{40, {12, 3, 1}, {{1, false}}}, false, 2, Outcome::onewindow, "one survivor on its own"},
        {{40, {12, 3, 2}, {{1, false}, {1, true}}}, false, 2, Outcome::onewindow,
         "groups of one, whether dropped or not"},
        {{40, {12, 5, 3}, {{1, false}, {2, true}}}, false, 2, Outcome::suppressed,
         "its pair dropped for overlap"},
        {{40, {12, 5, 3}, {{3, false}}}, false, 2, Outcome::misplaced,
         "its group reported, not paired"},
        {{40, {12, 5, 5}, {{2, false}, {3, true}}}, false, 2, Outcome::suppressed,
         "a dropped group counts before a reported one"},
        {{40, {12, 5, 3}, {{3, false}}}, true, 2, Outcome::found, "paired"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(laststep(c.w), c.last) << c.what;
        EXPECT_EQ(faceoutcome(c.w, c.paired), c.outcome) << c.what;
    }
}

// A photo of width x height pixels: gray 0 left of column split, 200 from it on.
Photo splitphoto(int width, int height, int split)
{
    Photo p;
    p.width = width;
    p.height = height;
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col)
            p.pixels.push_back(col < split ? 0 : 200);
    return p;
}

TEST(FaceTraits, SizeTiltTurnAndContrastOfTheFaceSquare)
{
    // Eyes level and 20 apart, nose below their midpoint, mouth 22 below:
    // the face square is columns 30..70 and rows 31..71, 20 columns dark.
    const Photo photo = splitphoto(100, 100, 50);
    FaceTraits t = facetraits(photo, {40, 40, 60, 40, 50, 50, 50, 62});
    EXPECT_DOUBLE_EQ(t.eyedistance, 20);
    EXPECT_DOUBLE_EQ(t.tilt, 0);
    EXPECT_DOUBLE_EQ(t.turn, 0);
    const double bright = 21.0 / 41.0;
    EXPECT_NEAR(t.brightness, 200 * bright, 1e-9);
    EXPECT_NEAR(t.contrast, 200 * std::sqrt(bright * (1 - bright)), 1e-9);

    // Rolled by 45 degrees clockwise (y down), the nose a tenth of the eye
    // distance along the eye line from the midpoint.
    t = facetraits(photo, {40, 40, 60, 60, 52, 52, 40, 60});
    EXPECT_NEAR(t.tilt, 45, 1e-9);
    EXPECT_NEAR(t.turn, 0.1, 1e-9);
    t = facetraits(photo, {60, 40, 40, 40, 50, 50, 50, 62});
    EXPECT_NEAR(std::fabs(t.tilt), 180, 1e-9);  // upside down

    // In a corner only the pixels inside the photo count.
    t = facetraits(photo, {90, 5, 110, 5, 100, 15, 100, 27});
    EXPECT_DOUBLE_EQ(t.brightness, 200);
    EXPECT_DOUBLE_EQ(t.contrast, 0);
}

FaceLoss face(const std::string& file, long scanned, std::vector<long> alive,
              std::vector<GroupFate> groups, Outcome outcome)
{
    FaceLoss f;
    f.file = file;
    f.traits.eyedistance = 12;
    f.windows = {scanned, alive, groups};
    f.last = laststep(f.windows);
    f.outcome = outcome;
    return f;
}

void expectline(const std::string& text, const std::string& line)
{
    EXPECT_NE(text.find(line + "\n"), std::string::npos) << "no line " << line << " in\n" << text;
}

TEST(LossTable, FacesAreCountedWhereTheyAreLostWithTheStagesCompiledIn)
{
    // A cascade of stages 1, 2, 5, 14 and 24.
    const std::vector<int> stages = {1, 2, 5, 14, 24};
    const std::vector<FaceLoss> faces = {
        face("a.jpg", 0, {0, 0, 0, 0, 0}, {}, Outcome::nowindow),
        face("a.jpg", 10, {0, 0, 0, 0, 0}, {}, Outcome::cascade),
        face("b.jpg", 10, {3, 0, 0, 0, 0}, {}, Outcome::cascade),
        face("b.jpg", 10, {3, 2, 2, 1, 0}, {}, Outcome::cascade),
        face("b.jpg", 10, {3, 3, 3, 3, 1}, {{1, false}}, Outcome::onewindow),
        face("c.jpg", 10, {5, 5, 5, 5, 5}, {{5, false}}, Outcome::found),
        face("c.jpg", 10, {4, 4, 4, 4, 0}, {}, Outcome::found),
    };
    const std::string where = wheretable(faces, stages);
    expectline(where, "| no window of the scan hits it | 1 | 14.3 % |");
    expectline(where,
               "| its last hitting window dies in the contrast gate or stage 1 | 1 | 14.3 % |");
    expectline(where, "| its last hitting window dies in stage 2 | 1 | 14.3 % |");
    expectline(where, "| its last hitting window dies in stage 5 | 0 | 0.0 % |");
    expectline(where, "| its last hitting window dies in stages 14-24 | 1 | 14.3 % |");
    expectline(where, "| its windows form only one-window groups | 1 | 14.3 % |");
    expectline(where, "| **found** | 2 | 28.6 % |");
    expectline(where, "| all faces | 7 | 100.0 % |");

    // Stage 1: 5 of 7 faces keep a window; 18 of the 60 hitting windows and
    // 200 of all 1000 pass.
    WindowCounts all;
    all.scanned = 1000;
    all.alive = {200, 100, 50, 40, 20};
    SetInfo set;
    set.labels = "set.csv";
    set.images = 3;
    set.faces = 7;
    const std::string report = losstable(faces, all, stages, set, 0.0);
    expectline(report, "| 1 | 71.4 % | 1 | 60 | 18 | 30.0 % | 20.0 % |");
    expectline(report, "| 24 | 28.6 % | 2 | 13 | 6 | 46.2 % | 50.0 % |");
    EXPECT_NE(report.find("\n1 of the found faces have no hitting window"), std::string::npos);
    expectline(report, "| 10-15 | 7 | 28.6 % | 42.9 % | 14.3 % |");

    // faces.csv: the last stage passed (0: not even stage 1) and the outcome.
    const std::string csv = facescsv(faces, stages);
    expectline(csv, "a.jpg,0,12.00,0.00,0.000,0.00,0.00,0,0,0,0,no-window");
    expectline(csv, "b.jpg,0,12.00,0.00,0.000,0.00,0.00,10,3,0,14,cascade");
    expectline(csv, "c.jpg,0,12.00,0.00,0.000,0.00,0.00,10,5,5,24,found");
}

}  // namespace
