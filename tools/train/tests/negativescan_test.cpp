// Bootstrapped negatives: what the scan keeps survives the stages given, and
// once the photos run out every survivor is used exactly once.

#include <gtest/gtest.h>

#include <set>
#include <sys/stat.h>
#include <tuple>

#include "tools/train/negativescan.h"

namespace {

bool havedata()
{
    struct stat st;
    return stat((std::string(TOVRINAL_DATA) + "/negatives.csv").c_str(), &st) == 0;
}

// The stages before stage 4 as compiled in, and the cascade of their features
// that every kept window must pass.
class NegativeScan : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!havedata())
            GTEST_SKIP() << "no data folder at " << TOVRINAL_DATA;
        ASSERT_TRUE(loadstages(3, TOVRINAL_SOURCE_DIR, stages, error)) << error;
        ASSERT_TRUE(makefeaturecascade(stages, cascade, error)) << error;
    }

    std::vector<LoadedStage> stages;
    FeatureCascade cascade;
    std::string error;
};

}  // namespace

TEST_F(NegativeScan, KeepsSurvivorsAndUsesThemAllWhenPhotosRunOut)
{
    ScanOptions o;
    o.maxphotos = 3;
    o.perphoto = 5;
    o.wanted = 1000000;
    WindowSet kept;
    ScanStats stats;
    ASSERT_TRUE(scannegatives(TOVRINAL_DATA, stages, o, kept, stats, error)) << error;
    EXPECT_EQ(stats.scans, 3 * 2 * 2);
    ASSERT_GT(stats.survivors, 3 * 2 * 2 * o.perphoto) << "too few survivors to test the second pass";
    EXPECT_EQ(kept.count(), stats.survivors);
    std::set<std::tuple<int, int, int, int, int>> seen;
    for (int i = 0; i < kept.count(); ++i) {
        const WindowInfo& w = kept.info[i];
        EXPECT_TRUE(seen.insert({w.item, w.variant, w.level, w.x, w.y}).second) << "window kept twice";
        EXPECT_TRUE(cascade.passesall(kept.features(i), kept.norm[i]));
    }
    // A smaller want takes the first windows of the same run.
    o.wanted = 7;
    WindowSet few;
    ASSERT_TRUE(scannegatives(TOVRINAL_DATA, stages, o, few, stats, error)) << error;
    ASSERT_EQ(few.count(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(few.info[i].x, kept.info[i].x);
}

TEST_F(NegativeScan, DegradedVariantsAreFurtherScansOfTheSamePhotos)
{
    ScanOptions o;
    o.maxphotos = 2;
    o.perphoto = 5;
    o.wanted = 1000000;
    o.mirrors = false;
    o.scalings = {1.0};
    WindowSet clean, both;
    ScanStats cs, bs;
    ASSERT_TRUE(scannegatives(TOVRINAL_DATA, stages, o, clean, cs, error)) << error;
    const uint64_t cleanprint = scanfingerprint(TOVRINAL_DATA, o, 0);
    o.variants = 3;
    EXPECT_NE(scanfingerprint(TOVRINAL_DATA, o, 0), cleanprint);
    ASSERT_TRUE(scannegatives(TOVRINAL_DATA, stages, o, both, bs, error)) << error;
    EXPECT_EQ(bs.scans, 2 * 3);
    // The stored photos are scanned as before; the degraded copies add windows
    // of their own, each still one that passes the stages.
    int stored = 0;
    std::set<std::tuple<int, int, int, int, int>> seen;
    for (int i = 0; i < both.count(); ++i) {
        const WindowInfo& w = both.info[i];
        stored += w.variant < 2;
        EXPECT_TRUE(seen.insert({w.item, w.variant, w.level, w.x, w.y}).second) << "window kept twice";
        EXPECT_TRUE(cascade.passesall(both.features(i), both.norm[i]));
    }
    EXPECT_EQ(stored, clean.count());
    EXPECT_GT(both.count(), clean.count());

    // Sharpened like the positives, the copies are other background (a new
    // key) while the stored photos still scan as before.
    const uint64_t plainprint = scanfingerprint(TOVRINAL_DATA, o, 0);
    o.sharpen = 1;
    EXPECT_NE(scanfingerprint(TOVRINAL_DATA, o, 0), plainprint);
    WindowSet sharp;
    ScanStats ss;
    ASSERT_TRUE(scannegatives(TOVRINAL_DATA, stages, o, sharp, ss, error)) << error;
    // The windows of the degraded copies of a scan.
    const auto copies = [](const WindowSet& s) {
        std::set<std::tuple<int, int, int, int, int>> out;
        for (int i = 0; i < s.count(); ++i) {
            const WindowInfo& w = s.info[i];
            if (w.variant >= 2)
                out.insert({w.item, w.variant, w.level, w.x, w.y});
        }
        return out;
    };
    int sharpstored = 0;
    for (int i = 0; i < sharp.count(); ++i) {
        sharpstored += sharp.info[i].variant < 2;
        EXPECT_TRUE(cascade.passesall(sharp.features(i), sharp.norm[i]));
    }
    EXPECT_EQ(sharpstored, clean.count());
    EXPECT_NE(copies(sharp), copies(both));
}
