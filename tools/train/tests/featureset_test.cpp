// Window features must give every stage exactly the decisions that the
// detector's own scan and stage walk give.

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "detector/gates.h"
#include "detector/stages.h"
#include "detector/evaluator/stagewalk.h"
#include "tools/train/cascadetables.h"
#include "tools/train/negativescan.h"
#include "tools/photo/photo.h"
#include "tools/stagetable/stageprofile.h"
#include "tools/train/rng.h"

// Feature indices run dlevel by dlevel, each dlevel holding a square of (2r+1) by (2r+1) offsets
// where r is stagereach[d]. The test checks each start, that an offset one past the reach gives
// -1, and that featureindex inverts featureposition.
TEST(FeaturePositions, CoverEveryReachInTableOrder)
{
    // Running count of positions in the dlevels before d; a reach of 4, for example, adds 9 * 9 =
    // 81.
    int n = 0;
    for (int d = 0; d < 10; ++d) {
        EXPECT_EQ(featurestart(d), n);
        const int r = stagereach[d];
        n += (2 * r + 1) * (2 * r + 1);
        EXPECT_EQ(featureindex(d, -r - 1, 0), -1);
        EXPECT_EQ(featureindex(d, 0, r + 1), -1);
    }
    EXPECT_EQ(n, featurecount);
    // featurestart(10), one past the last dlevel, equals featurecount, so featurestart(d + 1)
    // bounds the range of dlevel d.
    EXPECT_EQ(featurestart(10), featurecount);
    for (int i = 1; i < featurecount; ++i) {
        const FeaturePosition& a = featureposition(i - 1);
        const FeaturePosition& b = featureposition(i);
        // Order is strict and lexicographic: dlevel first, then dy, then dx, so no two indices
        // share a position.
        EXPECT_LT(std::make_tuple(a.dlevel, a.dy, a.dx), std::make_tuple(b.dlevel, b.dy, b.dx));
        EXPECT_EQ(featureindex(b.dlevel, b.dy, b.dx), i);
    }
}

namespace {

// A photo, as the gateway would hand it to the pyramid.
struct Scene {
    const char* name;
    Photo photo;
};

// Pixels come from a seeded Random, so the same seed always rebuilds the same photo.
Photo noisephoto(int w, int h, uint64_t seed)
{
    Photo p;
    p.width = w;
    p.height = h;
    Random rng(seed);
    for (int i = 0; i < w * h; ++i)
        p.pixels.push_back(static_cast<unsigned char>(rng.below(256)));
    return p;
}

// The astronaut scene is added only when loadphoto succeeds; the size check in the test turns a
// missing file into a failure there.
std::vector<Scene> scenes()
{
    std::vector<Scene> out;
    Photo astronaut;
    std::string error;
    if (loadphoto(std::string(TOVRINAL_SOURCE_DIR) + "/tools/sample/astronaut.pgm", astronaut, error))
        out.push_back({"astronaut", astronaut});
    // Small and odd sizes, where stumps read past the right and bottom edges.
    out.push_back({"noise 39x39", noisephoto(39, 39, 7)});
    out.push_back({"noise 41x57", noisephoto(41, 57, 8)});
    return out;
}

}  // namespace

// Each window on the Blobspace grid must pass more than k cascade stages exactly when the
// detector's scan with the first k loaded stages keeps it.
TEST(FeatureCascade, AgreesWithTheScanAndTheStageWalk)
{
    std::vector<LoadedStage> stages;
    std::string error;
    ASSERT_TRUE(loadstages(4, TOVRINAL_SOURCE_DIR, stages, error)) << error;
    FeatureCascade cascade;
    ASSERT_TRUE(makefeaturecascade(stages, cascade, error)) << error;
    const std::vector<Scene> all = scenes();
    ASSERT_EQ(all.size(), 3u) << "the sample photo is missing";
    for (const Scene& s : all) {
        SCOPED_TRACE(s.name);
        const std::vector<unsigned char> view = pyramidview(s.photo, false);
        // w takes the photo's height and h its width; the same pair sizes both scanbuffer and the
        // Blobspace, so both walk one grid of (level, x, y).
        const int w = s.photo.height, h = s.photo.width;
        // What survives each prefix of the cascade, run as the detector runs it.
        std::vector<std::set<std::tuple<int, int, int>>> survivors;
        // survivors[k] holds what scanbuffer keeps with the first k loaded stages, for k from 0 to
        // 3.
        for (int k = 0; k <= 3; ++k) {
            std::vector<LoadedStage> prefix(stages.begin(), stages.begin() + k);
            std::vector<Detection> kept;
            scanbuffer(view.data(), w, h, prefix, kept);
            std::set<std::tuple<int, int, int>> set;
            for (const Detection& d : kept)
                set.insert({d.level, d.x, d.y});
            survivors.push_back(set);
        }
        Blobspace bs(w, h, 3, 5, 5, 2);
        bs.initialize(view.data(), imtype_gray8);
        std::vector<short> f(featurecount);
        int windows = 0, passing = 0;
        // Windows stay 10 pixels from every edge and the top 9 levels are not walked; on the 39 x
        // 39 noise photo, level 0 gives x from 10 to 28, 19 columns.
        for (int l = 0; l < bs.levels - 9; ++l)
            for (int y = 10; y <= bs.height[l] - 11; ++y)
                for (int x = 10; x <= bs.width[l] - 11; ++x) {
                    readfeatures(&bs, x, y, l, f.data());
                    const int passed = cascade.passed(f.data(), windownorm(&bs, x, y, l));
                    // ASSERT stops the scene at its first disagreement rather than reporting every
                    // later window.
                    for (int k = 0; k <= 3; ++k)
                        ASSERT_EQ(passed > k, survivors[k].count({l, x, y}) > 0)
                            << "level " << l << " x " << x << " y " << y << " stages 1 .. " << k + 1;
                    ++windows;
                    passing += passed > 0;
                }
        EXPECT_GT(windows, 0);
        // Only the astronaut must have a passing window; the noise photos may pass none.
        if (std::string(s.name) == "astronaut") {
            EXPECT_GT(passing, 0);
        }
    }
}

// Scores must match exactly, not just decisions: featurescore on the read features against
// stagescore on the Blobspace, for 2000 random windows and each of stages 2 to 4.
TEST(FeatureCascade, ScoresEqualTheStageEvaluator)
{
    Photo astronaut;
    std::string error;
    ASSERT_TRUE(loadphoto(std::string(TOVRINAL_SOURCE_DIR) + "/tools/sample/astronaut.pgm", astronaut, error));
    const std::vector<unsigned char> view = pyramidview(astronaut, true);
    Blobspace bs(astronaut.height, astronaut.width, 3, 5, 5, 2);
    bs.initialize(view.data(), imtype_gray8);
    const StageTable* tables[] = {&stage2table, &stage3table, &stage4table};
    std::vector<short> f(featurecount);
    Random rng(3);
    for (int i = 0; i < 2000; ++i) {
        // Offsets start at 10, so the windows stay clear of the low edges as in the full walk
        // above.
        const int l = rng.below(bs.levels - 9);
        const int x = 10 + rng.below(bs.width[l] - 20), y = 10 + rng.below(bs.height[l] - 20);
        const Detection d{static_cast<short>(x), static_cast<short>(y), static_cast<short>(l),
                          windownorm(&bs, x, y, l), -1};
        readfeatures(&bs, x, y, l, f.data());
        for (const StageTable* t : tables) {
            FeatureStage st;
            // makefeaturestage must accept each compiled table's rows, count and cutoff.
            ASSERT_TRUE(makefeaturestage(t->rows, t->nrows, t->cutoff, st));
            ASSERT_EQ(featurescore(st, f.data(), d.norm), stagescore(&bs, d, *t));
        }
    }
}
