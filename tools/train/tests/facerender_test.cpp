// Rendering faces for a window: the eyes land where the placement puts them,
// in the pyramid's transposed view, and the window fits the pyramid.

#include <gtest/gtest.h>

#include <cmath>

#include "pyramid/blobspace.h"
#include "tools/train/facerender.h"

namespace {

// A flat crop with bright blobs at the two eyes.
Photo eyesphoto(const FaceRecord& f)
{
    Photo p;
    p.width = p.height = 128;
    p.pixels.resize(128 * 128);
    for (int r = 0; r < 128; ++r)
        for (int c = 0; c < 128; ++c) {
            const double a = std::hypot(c - f.lex, r - f.ley), b = std::hypot(c - f.rex, r - f.rey);
            const double v = 60 + 190 * (std::exp(-a * a / 18) + std::exp(-b * b / 18));
            p.pixels[r * 128 + c] = static_cast<unsigned char>(std::min(255.0, v));
        }
    return p;
}

FaceRecord face()
{
    FaceRecord f{};
    f.lex = 50;
    f.ley = 56;
    f.rex = 77;
    f.rey = 56;
    f.mx = 63.5;
    f.my = 86;
    return f;
}

// Canvas (column, row) of the brightest pixel within 3 of (col, row).
void peak(const FaceSample& s, double col, double row, int& pc, int& pr)
{
    int best = -1;
    for (int r = static_cast<int>(row) - 3; r <= static_cast<int>(row) + 3; ++r)
        for (int c = static_cast<int>(col) - 3; c <= static_cast<int>(col) + 3; ++c) {
            const int v = s.buffer[static_cast<size_t>(c) * s.width + r];  // pyramid view: x is the row
            if (v > best) {
                best = v;
                pc = c;
                pr = r;
            }
        }
}

}  // namespace

TEST(FaceRender, EyesLandWhereThePlacementPutsThem)
{
    const FaceRecord f = face();
    const Photo photo = eyesphoto(f);
    for (int level : {1, 3, 5}) {
        for (bool mirror : {false, true}) {
            SCOPED_TRACE(testing::Message() << "level " << level << (mirror ? " mirrored" : ""));
            RenderPlan plan{level, {2.2, 0.62, 0.0}, 0.0, mirror, 1.0, 0.0};
            FaceSample s;
            ASSERT_TRUE(renderface(photo, f, plan, s));
            EXPECT_TRUE(s.inframe);
            const double centre = (s.x + 0.5) * levelscale(level);
            const double k = 2.0 * windowhalf(level) / 2.2 / 27.0;  // canvas pixels per crop pixel
            const double row = centre - k * 0.62 * 27.0;
            const double side = k * 13.5 * (mirror ? -1 : 1);
            int c, r;
            peak(s, centre - side, row, c, r);  // image-left eye of the crop
            EXPECT_NEAR(c, centre - side, 1.0);
            EXPECT_NEAR(r, row, 1.0);
            peak(s, centre + side, row, c, r);
            EXPECT_NEAR(c, centre + side, 1.0);
            EXPECT_NEAR(r, row, 1.0);
        }
    }
}

TEST(FaceRender, ShiftMovesTheFaceAndItsBox)
{
    // A shift moves the eyes by that many canvas pixels; the window's box
    // moves along, so a large box shifted far still lies on the crop.
    const FaceRecord f = face();
    const Photo photo = eyesphoto(f);
    const struct {
        double shiftx, shifty, ratio;
        bool inframe;
    } cases[] = {{0, 0, 2.2, true}, {5.5, -3.25, 2.2, true}, {-7, 9, 2.2, true}, {0, 40, 3.5, true}, {0, 40, 6.0, false}};
    RenderPlan plan{3, {2.2, 0.62, 0.0}, 0.0, false, 1.0, 0.0};
    FaceSample centred;
    ASSERT_TRUE(renderface(photo, f, plan, centred));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "shift " << c.shiftx << ", " << c.shifty);
        plan.place.ratio = c.ratio;
        plan.shiftx = c.shiftx;
        plan.shifty = c.shifty;
        FaceSample s;
        ASSERT_TRUE(renderface(photo, f, plan, s));
        EXPECT_EQ(s.inframe, c.inframe);
        if (c.ratio != 2.2)
            continue;
        EXPECT_NEAR(s.lex, centred.lex + c.shiftx, 1e-9);
        EXPECT_NEAR(s.ley, centred.ley + c.shifty, 1e-9);
        EXPECT_NEAR(s.rex, centred.rex + c.shiftx, 1e-9);
        int pc, pr;
        peak(s, s.lex, s.ley, pc, pr);
        EXPECT_NEAR(pc, s.lex, 1.0);
        EXPECT_NEAR(pr, s.ley, 1.0);
    }
}

TEST(FaceRender, WindowFitsThePyramidOnEveryLevel)
{
    for (int level = 0; level <= 6; ++level) {
        const FaceRecord f = face();
        RenderPlan plan{level, {2.2, 0.62, 0.0}, 0.0, false, 1.0, 0.0};
        FaceSample s;
        ASSERT_TRUE(renderface(eyesphoto(f), f, plan, s));
        Blobspace bs(s.width, s.height, 3, 5, 5, 2);
        EXPECT_EQ(pyramidlevels(s.width), bs.levels);
        EXPECT_GE(bs.levels, level + 10) << "level " << level;
        EXPECT_GE(s.x, 10);
        EXPECT_LE(s.x, bs.width[level] - 11);
        EXPECT_GE(s.y, 10);
        EXPECT_LE(s.y, bs.height[level] - 11);
        // About the middle of the canvas.
        EXPECT_NEAR((s.x + 0.5) * levelscale(level), s.width / 2.0, levelscale(level) + 1);
    }
}

TEST(FaceRender, TellsWindowsOffTheCropAndOnBlack)
{
    const FaceRecord f = face();
    Photo halfblack = eyesphoto(f);
    for (int r = 0; r < 128; ++r)
        for (int c = 0; c < 64; ++c)
            halfblack.pixels[r * 128 + c] = 3;
    const struct {
        const char* what;
        const Photo photo;
        double ratio, side;
        bool inframe;
        double blacklo, blackhi;
    } cases[] = {
        {"inside", eyesphoto(f), 2.2, 0.0, true, 0.0, 0.0},
        {"larger than the crop", eyesphoto(f), 6.0, 0.0, false, 0.0, 0.0},
        {"half on black", halfblack, 2.2, 0.0, true, 0.4, 0.6},
        {"beside the black", halfblack, 1.0, 1.0, true, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        RenderPlan plan{2, {c.ratio, 0.62, c.side}, 0.0, false, 1.0, 0.0};
        FaceSample s;
        ASSERT_TRUE(renderface(c.photo, f, plan, s));
        EXPECT_EQ(s.inframe, c.inframe) << c.what;
        if (c.inframe) {
            EXPECT_GE(s.blackshare, c.blacklo) << c.what;
            EXPECT_LE(s.blackshare, c.blackhi) << c.what;
        }
    }
}

TEST(FaceRender, SurroundingsComeFromTheContextFaceEyesOnEyes)
{
    // The context photo: flat 160 with a dark blob three eye distances below
    // its face's eye midpoint, along that face's own vertical. Its face is
    // twice the crop's size, upright or turned by a quarter.
    const FaceRecord f = face();
    const Photo crop = eyesphoto(f);
    const struct {
        const char* what;
        double lex, ley, rex, rey, blobx, bloby;
    } cases[] = {
        {"upright", 150, 100, 204, 100, 177, 262},
        {"turned a quarter", 250, 150, 250, 204, 88, 177},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Photo context;
        context.width = context.height = 400;
        context.pixels.resize(400 * 400);
        for (int r = 0; r < 400; ++r)
            for (int col = 0; col < 400; ++col)
                context.pixels[r * 400 + col] = std::hypot(col - c.blobx, r - c.bloby) < 12 ? 0 : 160;
        FaceRecord g{};
        g.lex = c.lex;
        g.ley = c.ley;
        g.rex = c.rex;
        g.rey = c.rey;
        RenderPlan plan{3, {2.2, 0.62, 0.0}, 0.0, false, 1.0, 0.0};
        plan.context = &context;
        plan.contextface = &g;
        FaceSample s;
        ASSERT_TRUE(renderface(crop, f, plan, s));
        const double centre = (s.x + 0.5) * levelscale(3);
        const double k = 2.0 * windowhalf(3) / 2.2 / 27.0;
        const double eyerow = centre - k * 0.62 * 27.0;
        auto at = [&](double col, double row) {
            return static_cast<int>(s.buffer[static_cast<size_t>(std::lround(col)) * s.width + std::lround(row)]);
        };
        // The blob, where the crop face's vertical puts it; the context's
        // gray moved onto the crop's (60) beside it, so no step at the border.
        EXPECT_LT(at(centre, eyerow + k * 81), 20);
        EXPECT_NEAR(at(centre + k * 40, eyerow + k * 81), 60, 3);
        EXPECT_NEAR(at(centre, eyerow + k * 60), 60, 3);  // inside the crop
    }
}
