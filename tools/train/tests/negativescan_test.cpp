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

}  // namespace

TEST(NegativeScan, KeepsSurvivorsAndUsesThemAllWhenPhotosRunOut)
{
    if (!havedata())
        GTEST_SKIP() << "no data folder at " << TOVRINAL_DATA;
    std::vector<LoadedStage> stages;
    std::string error;
    ASSERT_TRUE(loadstages(3, TOVRINAL_SOURCE_DIR, stages, error)) << error;
    FeatureCascade cascade;
    ASSERT_TRUE(makefeaturecascade(stages, cascade, error)) << error;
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
