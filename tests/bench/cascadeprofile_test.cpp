// The detection taken apart for timing does the detector's work: stage by
// stage (cascade_profile) and restarted from the scan (bench_parts), it
// leaves the candidates and groups that Detector::run leaves.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "bench/cascade/cascadeprofile.h"
#include "detector/detector.h"
#include "tools/photo/photo.h"

namespace {

// The sample photo as the gateway hands it to the pyramid.
struct SampleView {
    int width = 0;   // pyramid level 0: photo rows
    int height = 0;  // photo columns
    std::vector<unsigned char> pixels;
};

bool loadsample(SampleView& view)
{
    Photo photo;
    std::string error;
    if (!loadphoto(std::string(TOVRINAL_SOURCE_DIR) + "/tools/sample/astronaut.pgm", photo, error))
        return false;
    view.width = photo.height;
    view.height = photo.width;
    view.pixels = pyramidview(photo, false);
    return true;
}

// The live candidates in chain order.
std::vector<std::tuple<int, int, int, int>> chain(const DetectionList& list)
{
    std::vector<std::tuple<int, int, int, int>> out;
    for (int i = list.first; i >= 0 && out.size() <= static_cast<size_t>(list.count);
         i = list.data[i].next)
        out.emplace_back(list.data[i].x, list.data[i].y, list.data[i].level, list.data[i].norm);
    return out;
}

std::vector<std::tuple<int, int, int, int, int>> groups(const FinalDetectionList& finals)
{
    std::vector<std::tuple<int, int, int, int, int>> out;
    for (int i = 0; i < finals.count; ++i)
        out.emplace_back(finals.data[i].x, finals.data[i].y, finals.data[i].rx, finals.data[i].ry,
                         finals.data[i].members);
    return out;
}

}  // namespace

TEST(CascadeProfile, StageByStageLeavesWhatTheDetectorLeaves)
{
    SampleView view;
    if (!loadsample(view))
        GTEST_SKIP() << "sample photo tools/sample/astronaut.pgm not found";
    std::unique_ptr<Blobspace> bs = buildpyramid(view.pixels.data(), view.width, view.height);
    Detector detector;
    detector.run(bs.get(), 0.0f, 0.0f);
    ASSERT_GT(detector.cands->count, 0);

    PartLists lists(*bs);
    std::vector<PartTally> parts = cascadeparts();
    profiledetection(view.pixels.data(), view.width, view.height, lists, parts);
    EXPECT_EQ(lists.cands.count, detector.cands->count);
    EXPECT_EQ(chain(lists.cands), chain(*detector.cands));
    EXPECT_EQ(groups(lists.finals), groups(*detector.finals));

    // Each stage takes what the one before left; merge takes the survivors.
    ASSERT_EQ(parts.size(), 26u);
    EXPECT_EQ(parts[1].name, "stage 1");
    EXPECT_EQ(parts[24].name, "stage 24");
    EXPECT_GT(parts[1].out, parts[24].out);
    for (size_t i = 2; i < parts.size(); ++i)
        EXPECT_EQ(parts[i].in, parts[i - 1].out) << parts[i].name;
    EXPECT_EQ(parts.back().in, detector.cands->count);
    EXPECT_EQ(parts.back().out, detector.finals->count);

    // A second image adds to the tallies.
    const std::vector<PartTally> once = parts;
    profiledetection(view.pixels.data(), view.width, view.height, lists, parts);
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i].out, 2 * once[i].out) << parts[i].name;
        EXPECT_GE(parts[i].seconds, once[i].seconds) << parts[i].name;
    }
}

TEST(CascadeProfile, StagesRestartedFromTheScanLeaveWhatTheDetectorLeaves)
{
    SampleView view;
    if (!loadsample(view))
        GTEST_SKIP() << "sample photo tools/sample/astronaut.pgm not found";
    std::unique_ptr<Blobspace> bs = buildpyramid(view.pixels.data(), view.width, view.height);
    Detector detector;
    detector.run(bs.get(), 0.0f, 0.0f);

    PartLists lists(*bs);
    runscan(*bs, lists.cands);
    ScanCopy scan;
    scan.save(lists.cands);
    EXPECT_EQ(scan.count(), lists.cands.count);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        scan.restore(lists.cands);
        runlaterstages(*bs, lists.cands);
        EXPECT_EQ(chain(lists.cands), chain(*detector.cands));
        runmerge(lists.cands, lists.finals);
        EXPECT_EQ(groups(lists.finals), groups(*detector.finals));
    }
}

// No window passes the scan of a flat image: the cascade stops at once.
TEST(CascadeProfile, EmptyScanStopsTheCascade)
{
    const int width = 64, height = 80;
    const std::vector<unsigned char> flat(static_cast<size_t>(width) * height, 128);
    std::unique_ptr<Blobspace> bs = buildpyramid(flat.data(), width, height);
    PartLists lists(*bs);
    std::vector<PartTally> parts = cascadeparts();
    profiledetection(flat.data(), width, height, lists, parts);
    for (const PartTally& p : parts) {
        EXPECT_EQ(p.in, 0) << p.name;
        EXPECT_EQ(p.out, 0) << p.name;
    }
    EXPECT_EQ(lists.cands.count, 0);
    EXPECT_EQ(lists.finals.count, 0);
}
