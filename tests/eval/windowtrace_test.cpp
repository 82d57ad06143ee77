// Following the windows of a face through the cascade: a window's box is the
// box merging makes of it, the scan's hitting and placed windows are counted
// without missing any, and the run stage by stage reports what the plug-in
// reports.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "detectionparts.h"
#include "detector/detector.h"
#include "scanfixture.h"
#include "tovrinalfaces.h"
#include "windowtrace.h"

namespace {

bool samebox(const FaceBox& a, const FaceBox& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

TEST(WindowTrace, WindowBoxIsTheBoxThePluginReportsForItsGroup)
{
    // Two equal candidates form a group of two with their own box, which
    // the result matrix reports.
    for (short level = 0; level <= 12; ++level)
        for (short x : {10, 37, 200})
            for (short y : {10, 81}) {
                DetectionList list{0, nullptr, 0, -1};
                list[0] = {x, y, level, 1000, 1};
                list[1] = {x, y, level, 1000, -1};
                list.count = 2;
                list.first = 0;
                FinalDetectionList finals(4);
                merge(&list, &finals);
                delete[] list.data;
                const std::vector<FaceRow> rows = resultrows(finals);
                ASSERT_EQ(rows.size(), 1u);
                EXPECT_TRUE(samebox(windowbox(x, y, levelfactor(level)),
                                    resultbox(rows[0].x, rows[0].y, rows[0].width)))
                    << "level " << level << " at " << x << ", " << y;
            }
}

TEST(WindowTrace, ScannedHitsAndPlacedCountEveryPositionOfTheScan)
{
    // A 200 x 150 photo: the pyramid's width is its 150 rows.
    const std::vector<unsigned char> blank(200 * 150, 0);
    std::unique_ptr<Blobspace> bs = buildpyramid(blank.data(), 150, 200);
    const Landmarks faces[] = {
        {90, 60, 110, 60, 100, 70, 100, 82},    // eye distance 20, mid photo
        {60, 50, 96, 58, 78, 75, 76, 96},       // 37, tilted
        {2, 3, 14, 3, 8, 9, 8, 15},             // 12, in the corner
        {40, 40, 43, 40, 41, 42, 41, 44},       // 3: every box is too wide
        {20, 40, 180, 40, 100, 90, 100, 130},  // 160: larger than any window
    };
    long hittotal = 0, placedtotal = 0;
    for (const Landmarks& f : faces) {
        const long hit = countpositions(
            *bs, [&](int l, int x, int y) { return hits(windowbox(x, y, levelfactor(l)), f); });
        const long placed = countpositions(
            *bs, [&](int l, int x, int y) { return trainerplaced(windowplace(f, l, x, y)); });
        EXPECT_EQ(scannedhits(*bs, f), hit) << "eyes at " << f.lex << ", " << f.ley;
        EXPECT_EQ(scannedplaced(*bs, f), placed) << "eyes at " << f.lex << ", " << f.ley;
        EXPECT_LE(placed, hit) << "a placed window's box holds the eyes and the mouth";
        hittotal += hit;
        placedtotal += placed;
    }
    EXPECT_GT(placedtotal, 0);
    EXPECT_GT(hittotal, placedtotal);
    EXPECT_EQ(scannedhits(*bs, faces[3]), 0);
    EXPECT_EQ(scannedhits(*bs, faces[4]) + scannedplaced(*bs, faces[4]), 0);
}

TEST(WindowTrace, StageByStageReportsWhatThePluginReports)
{
    Photo photo;
    std::string error;
    if (!loadsample(photo, error))
        GTEST_SKIP() << error;
    const std::vector<unsigned char> colmajor = pyramidview(photo, false);
    const std::vector<Landmarks> faces = {sampleface};
    for (float dthresh : {-1.0f, 0.0f, 1.0f}) {
        PhotoTrace trace;
        tracephoto(photo, faces, dthresh, trace);

        const std::vector<FaceRow> rows =
            tovrinalfaces(colmajor.data(), photo.height, photo.width, dthresh);
        ASSERT_EQ(trace.reported.size(), rows.size()) << "dthresh " << dthresh;
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_TRUE(samebox(trace.reported[i], resultbox(rows[i].x, rows[i].y, rows[i].width)));

        std::unique_ptr<Blobspace> bs = buildpyramid(colmajor.data(), photo.height, photo.width);
        Detector detector;
        detector.run(bs.get(), 0.0f, dthresh);
        EXPECT_EQ(trace.windows.alive.back(), detector.cands->count);

        // The face's windows only ever get fewer, from all those of the scan on.
        const FaceWindows& w = trace.faces[0];
        ASSERT_EQ(w.alive.size(), trace.windows.alive.size());
        EXPECT_LE(w.alive[0], w.scanned);
        EXPECT_LE(w.scanned, trace.windows.scanned);
        for (size_t s = 1; s < w.alive.size(); ++s) {
            EXPECT_LE(w.alive[s], w.alive[s - 1]);
            EXPECT_LE(trace.windows.alive[s], trace.windows.alive[s - 1]);
        }
        EXPECT_GT(w.alive.back(), 0);
        ASSERT_FALSE(w.groups.empty());
    }
}

}  // namespace
