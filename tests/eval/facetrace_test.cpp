// Following a face's windows score by score: the votes per dlevel add up to
// the stage's score, a window's margins say where the run dropped it, the
// trainer's placement of a window on a face, and the choice of the faces
// and windows the trace reports.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "detectionparts.h"
#include "detector/stagelist.h"
#include "detector/evaluator/stagewalk.h"
#include "merge/mergecore.h"
#include "scanfixture.h"
#include "stagevotes.h"
#include "tracefaces.h"
#include "windowplace.h"
#include "windowtrace.h"

namespace {

TEST(FaceTrace, DlevelVotesAddUpToTheStageScore)
{
    Photo photo;
    std::string error;
    if (!loadsample(photo, error))
        GTEST_SKIP() << error;
    const std::vector<unsigned char> view = pyramidview(photo, false);
    std::unique_ptr<Blobspace> bs = buildpyramid(view.data(), photo.height, photo.width);
    PartLists lists(*bs);
    runscan(*bs, lists.cands);
    ASSERT_GT(lists.cands.count, 0);
    // Every stage on a spread of the scan's windows, on every level.
    int checked = 0;
    for (int c = 0; c < lists.cands.count; c += 1 + lists.cands.count / 300)
        for (int i = 0; i < stagecount; ++i) {
            const Detection& d = lists.cands.data[c];
            const std::vector<int> votes = dlevelvotes(*bs, d, *stagelist[i].table);
            ASSERT_EQ(votes.size(), (size_t)dlevelcount);
            int sum = 0;
            for (int v : votes)
                sum += v;
            ASSERT_EQ(sum, stagescore(bs.get(), d, *stagelist[i].table))
                << "stage " << stagelist[i].number << ", window " << c;
            ++checked;
        }
    EXPECT_GT(checked, 1000);
}

TEST(FaceTrace, MarginsSayWhereTheRunDroppedEachWindow)
{
    Photo photo;
    std::string error;
    if (!loadsample(photo, error))
        GTEST_SKIP() << error;
    // Below, at and above the default: the last stage's cutoff moves with it.
    for (float dthresh : {-3.0f, 0.0f, 3.0f}) {
        PhotoTrace trace;
        tracephoto(photo, {sampleface}, dthresh, trace, true);
        const FaceWindows& w = trace.faces[0];
        ASSERT_FALSE(w.hits.empty());
        std::vector<long> alive(w.alive.size(), 0);
        bool died = false, passed = false;
        for (const HitWindow& h : w.hits) {
            // Scored by each stage it entered: above 0 where it passed, not
            // above where it was dropped.
            const size_t entered = std::min<size_t>(h.last + 1, stagecount);
            ASSERT_EQ(h.margins.size(), entered);
            for (size_t i = 0; i < entered; ++i)
                EXPECT_EQ(h.margins[i] > 0, (int)i < h.last) << "step " << i + 1;
            EXPECT_EQ(h.dlevelvotes.size(), (size_t)dlevelcount);
            for (int s = 0; s <= h.last; ++s)
                ++alive[s];
            died |= h.last < stagecount;
            passed |= h.last == stagecount;
        }
        EXPECT_EQ(alive, w.alive) << "the hits are the windows counted alive";
        EXPECT_TRUE(died && passed) << "dthresh " << dthresh;
    }
}

// A face whose eyes sit where the trainer expects them for the window of
// this level at (x, y), rolled by angle, its expected centre moved by down
// and side eye distances, and scale times the window's own eye distance.
Landmarks faceforwindow(int level, int x, int y, double angle, double down, double side,
                        double scale)
{
    const float f = levelfactor(level);
    const double d = scale * 2.0 * boxhalf(f) / expectedwidth;
    const double col = (y + 0.5) * f, row = (x + 0.5) * f;
    const double ex = std::cos(angle), ey = std::sin(angle);  // along the eye line
    const double nx = -ey, ny = ex;                           // down the face
    // Expected centre = window centre - (down, side) offsets; eyes above it.
    const double cx = col - d * (down * nx + side * ex), cy = row - d * (down * ny + side * ey);
    const double mx = cx - expecteddown * d * nx, my = cy - expecteddown * d * ny;
    return {mx - 0.5 * d * ex, my - 0.5 * d * ey, mx + 0.5 * d * ex, my + 0.5 * d * ey,
            mx + 0.3 * d * nx, my + 0.3 * d * ny, mx + 1.1 * d * nx, my + 1.1 * d * ny};
}

TEST(FaceTrace, WindowPlaceIsTheTrainersPlacementInPhotoAxes)
{
    struct Case {
        int level, x, y;
        double angle, down, side, scale;
        bool placed;
    } cases[] = {
        {0, 10, 10, 0, 0, 0, 1, true},       // exactly as expected
        {4, 37, 81, 0.3, 0, 0, 1, true},     // rolled: offsets follow the face's axes
        {7, 22, 15, 0, 0.1, 0, 1, true},     // lower, within the tolerance
        {7, 22, 15, -0.2, 0, 0.12, 1, true},  // sideways, within it
        {5, 40, 12, 0, 0.12, 0.12, 1, false},  // both: 0.17 away
        {3, 15, 30, 0, 0, 0, 1.25, false},   // the face too large for the window
        {3, 15, 30, 0, 0, 0, 0.8, false},    // too small
        {9, 11, 13, 0.1, -0.05, 0.05, 1.1, true},
    };
    for (const Case& c : cases) {
        const Landmarks face = faceforwindow(c.level, c.x, c.y, c.angle, c.down, c.side, c.scale);
        const WindowPlace p = windowplace(face, c.level, c.x, c.y);
        EXPECT_NEAR(p.ratio, 1.0 / c.scale, 1e-9) << "level " << c.level;
        EXPECT_NEAR(p.down, c.down, 1e-9) << "level " << c.level;
        EXPECT_NEAR(p.side, c.side, 1e-9) << "level " << c.level;
        EXPECT_EQ(trainerplaced(p), c.placed) << "level " << c.level;
        EXPECT_NEAR(expectedlevel(face), c.level + 3.0 * std::log2(c.scale * 2.0 *
                                                                    boxhalf(levelfactor(c.level)) /
                                                                    (21.0 * levelfactor(c.level))),
                    1e-6);
    }
    // x runs down the photo's rows: swapping x and y moves the window across
    // the face, not along it.
    const Landmarks face = faceforwindow(6, 30, 20, 0, 0, 0, 1);
    EXPECT_GT(std::fabs(windowplace(face, 6, 20, 30).side), 1.0);
}

FaceLoss face(double eyedistance, double tilt, Outcome outcome)
{
    FaceLoss f;
    f.traits.eyedistance = eyedistance;
    f.traits.tilt = tilt;
    f.outcome = outcome;
    return f;
}

TEST(FaceTrace, SelectsClearMissedFacesAndAsManyFoundSpreadOverTheSet)
{
    std::vector<FaceLoss> faces;
    faces.push_back(face(25, 2, Outcome::cascade));     // 0: missed
    faces.push_back(face(19.9, 0, Outcome::cascade));   // too small
    faces.push_back(face(40, 10, Outcome::onewindow));  // rolled 10 degrees
    faces.push_back(face(40, -9.9, Outcome::onewindow));  // 3: missed
    for (int i = 0; i < 8; ++i)
        faces.push_back(face(30, 0, Outcome::found));  // 4 .. 11
    faces.push_back(face(12, 0, Outcome::found));      // too small
    const TraceSelection sel = selectclear(faces);
    EXPECT_EQ(sel.missed, (std::vector<int>{0, 3}));
    EXPECT_EQ(sel.found, (std::vector<int>{4, 8}));

    // Fewer found than missed: all of them.
    faces.resize(5);
    EXPECT_EQ(selectclear(faces).found, (std::vector<int>{4}));
}

TEST(FaceTrace, BestWindowGotFurthestThenScoredHighestThere)
{
    FaceWindows w;
    EXPECT_EQ(bestwindow(w), -1);
    auto hit = [](int last, std::vector<int> margins) {
        HitWindow h;
        h.last = last;
        h.margins = std::move(margins);
        return h;
    };
    w.hits = {hit(2, {50, 40, -5}), hit(3, {10, 5, 1, -900}), hit(3, {10, 5, 2, -700}),
              hit(1, {900, -1})};
    EXPECT_EQ(bestwindow(w), 2);
    w.hits.push_back(hit(0, {-3}));
    EXPECT_EQ(bestwindow(w), 2);
}

}  // namespace
