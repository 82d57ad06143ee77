// Negatives on parts of annotated faces: which windows count as a part of a
// face, and what the scan of the whole photos keeps.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tools/train/partnegatives.h"

namespace {

// The scan test is skipped, not failed, when the 300w list is absent.
bool havedata()
{
    struct stat st;
    return stat((std::string(TOVRINAL_DATA) + "/faces/300w.csv").c_str(), &st) == 0;
}

}  // namespace

// partofface returns the index of the face whose part a window holds, or -1 when the window holds
// the whole face, misses it, is too wide, reaches another face's square or touches a keep-off box.
TEST(PartOfFace, WindowsThatHoldOnlyPartOfTheFace)
{
    // Eye distance 20, face centre (50, 61); a second face to the right.
    const std::vector<PartFace> faces = {{40, 50, 60, 50, 50, 72}, {90, 50, 110, 50, 100, 72}};
    const std::vector<KeepOff> keepoff = {{50, 30, 5, 5}};
    const PartRule rule;
    struct Case {
        const char* what;
        double col, row, half;
        int face;
    } cases[] = {
        {"the whole face", 50, 63, 22, -1},
        {"the eyes only", 50, 52, 8, 0},
        {"mouth and chin", 50, 75, 12, 0},
        {"misses the mouth by less than the margin", 50, 55, 16, -1},
        {"beside the face", 25, 61, 8, -1},
        {"wider than a face window", 50, 45, 30, -1},
        {"left half, clear of the other face", 42, 61, 8, 0},
        {"reaches into the other face's square", 66, 55, 10, -1},
        {"touches an ignore box", 50, 42, 8, -1},
        {"the second face's eyes", 100, 52, 8, 1},
    };
    // Each case is labelled by what, so a failure names the rule it broke.
    for (const Case& c : cases)
        EXPECT_EQ(partofface(faces, keepoff, rule, c.col, c.row, c.half), c.face) << c.what;
}

// Mined windows must be face parts, come from no held-out photo and pass every loaded stage.
TEST(PartNegatives, ScanKeepsFacePartsThatPassTheStagesFromTrainingPhotos)
{
    if (!havedata())
        GTEST_SKIP() << "no data folder at " << TOVRINAL_DATA;
    std::string error;
    std::vector<LoadedStage> stages;
    FeatureCascade cascade;
    ASSERT_TRUE(loadstages(3, TOVRINAL_SOURCE_DIR, stages, error)) << error;
    ASSERT_TRUE(makefeaturecascade(stages, cascade, error)) << error;
    std::vector<FaceRecord> faces;
    ASSERT_TRUE(loadphotofaces(TOVRINAL_DATA, faces, error)) << error;
    // Indexed by each face's row, so it is sized one past the face count to fit rows numbered up
    // to faces.size().
    std::vector<char> heldrow(faces.size() + 1, 0);
    for (const FaceRecord& f : faces)
        heldrow[f.row] = f.heldout;

    ScanOptions o;
    o.perphoto = 3;
    WindowSet kept;
    ScanStats stats;
    // 40 is the number of windows asked for, and the scan must deliver exactly that.
    ASSERT_TRUE(scanpartnegatives(TOVRINAL_DATA, stages, o, 40, kept, stats, error)) << error;
    EXPECT_EQ(kept.count(), 40);
    // The scan may find more survivors than it keeps, never fewer.
    EXPECT_GE(stats.survivors, kept.count());
    for (int i = 0; i < kept.count(); ++i) {
        const WindowInfo& w = kept.info[i];
        EXPECT_EQ(w.source, source_facepart);
        EXPECT_FALSE(heldrow[w.item]) << "a held-out photo was mined";
        EXPECT_TRUE(cascade.passesall(kept.features(i), kept.norm[i]));
    }
}
