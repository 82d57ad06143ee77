// Positive windows as the scan sees them: which windows count as on a face,
// and whole-photo canvases that keep the face where its eyes say.

#include <gtest/gtest.h>

#include <cmath>

#include "tools/train/facewindows.h"
#include "tools/train/photodegrade.h"
#include "tools/train/positivepool.h"
#include "tools/train/tests/flatphoto.h"

TEST(FaceWindows, WindowOnFaceNeedsSizeAndPlace)
{
    // Eye distance 20: the expected window is 45 wide, centred at (110, 112.8).
    const CanvasFace f = {100, 100, 120, 100};
    const WindowMatch m;
    const struct {
        int level;
        double col, row;
        bool on;
    } cases[] = {
        {3, 110, 112.8, true},    // 42 px wide: 7 % small
        {4, 110, 112.8, false},   // 52 px: 16 % large
        {2, 110, 112.8, false},   // 32 px
        {3, 112.9, 112.8, true},  // 2.9 px aside: within 0.15 eye distances
        {3, 113.1, 112.8, false},
        {3, 110, 115.7, true},
        {3, 110, 109.6, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(windowonface(f, m, c.level, c.col, c.row), c.on) << c.level << " " << c.col << " " << c.row;
    // A tilted face: the expected centre lies along its own vertical.
    const double a = 0.3;
    const CanvasFace t = {100, 100, 100 + 20 * std::cos(a), 100 + 20 * std::sin(a)};
    const double cx = 100 + 10 * std::cos(a) - 12.8 * std::sin(a), cy = 100 + 10 * std::sin(a) + 12.8 * std::cos(a);
    EXPECT_TRUE(windowonface(t, m, 3, cx, cy));
    EXPECT_FALSE(windowonface(t, m, 3, 110, 112.8 + 3.5));
}

TEST(FaceWindows, OnlyTheFinestLevelMayBeLargerThanExpected)
{
    // Windows well larger than the face asks for (20 px at level 0, 26 px at
    // level 1; the face asks for 2.25 eye distances): only level 0 takes them,
    // and only with the wider tolerance; smaller windows keep the common one.
    WindowMatch wide;
    wide.finesttol = 0.4;
    const auto centred = [](double d) { return CanvasFace{100 - d / 2, 100, 100 + d / 2, 100}; };
    const struct {
        double eye;
        int level;
        bool common, widened;
    } cases[] = {
        {7.0, 0, false, true},     // 27 % large
        {6.5, 0, false, true},     // 37 % large
        {6.2, 0, false, false},    // 43 % large
        {8.67, 1, false, false},   // 33 % large, but not the finest level
        {11.11, 0, false, false},  // 20 % small
        {8.5, 0, true, true},      // 5 % large
    };
    for (const auto& c : cases) {
        const CanvasFace f = centred(c.eye);
        const double row = 100 + 0.64 * c.eye;
        EXPECT_EQ(windowonface(f, WindowMatch(), c.level, 100, row), c.common) << c.eye;
        EXPECT_EQ(windowonface(f, wide, c.level, 100, row), c.widened) << c.eye;
    }
}

TEST(FaceWindows, PhotoCanvasKeepsTheEyesOnTheirPixels)
{
    // A dark photo with two bright eye blocks; scaled down 4x and mirrored or
    // not, the canvas eyes still sit on the bright pixels.
    Photo p = flatphoto(400, 300, 20);
    FaceRecord f{};
    f.lex = 181.5;
    f.ley = 121.5;
    f.rex = 261.5;
    f.rey = 121.5;
    for (int r = 114; r < 130; ++r)
        for (int c = 174; c < 190; ++c) {
            p.pixels[static_cast<size_t>(r) * p.width + c] = 250;
            p.pixels[static_cast<size_t>(r) * p.width + c + 80] = 250;
        }
    for (bool mirror : {false, true}) {
        CanvasFace e;
        const Photo c = photocanvas(p, f, 20, 2.25, mirror, e);
        EXPECT_NEAR(std::hypot(e.rex - e.lex, e.rey - e.ley), 20, 1e-9);
        EXPECT_LT(e.lex, e.rex);
        EXPECT_GE(c.width, 160);  // room for the coarse levels and some context
        for (auto [x, y] : {std::pair<double, double>{e.lex, e.ley}, {e.rex, e.rey}})
            EXPECT_EQ(c.at(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))), 250)
                << mirror << " " << x << " " << y;
    }
}

TEST(FaceWindows, DegradationsKeepSizeAndIdentityKeepsPixels)
{
    Photo p;
    p.width = 48;
    p.height = 40;
    for (int i = 0; i < p.width * p.height; ++i)
        p.pixels.push_back(static_cast<unsigned char>((i * 37) % 256));
    Photo same = p;
    Random rng(3);
    degradephoto(same, Degradation(), 20, 20, 30, rng);
    EXPECT_EQ(same.pixels, p.pixels);
    Photo jpeg = p;
    jpegroundtrip(jpeg, 30);
    EXPECT_EQ(jpeg.width, p.width);
    EXPECT_EQ(jpeg.height, p.height);
    EXPECT_NE(jpeg.pixels, p.pixels);
    Photo blurred = p;
    blurphoto(blurred, 1.0);
    EXPECT_NE(blurred.pixels, p.pixels);
    Random a(9), b(9);
    const Degradation da = drawdegradation(a, DegradeOptions()), db = drawdegradation(b, DegradeOptions());
    EXPECT_EQ(da.quality, db.quality);
    EXPECT_EQ(da.gamma, db.gamma);
}
