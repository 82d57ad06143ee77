// Canvases with image borders close to the face: whole-photo canvases end
// where their photo ends, and cuts keep the pixels and the eyes together.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "flatphoto.h"
#include "tools/train/canvasborders.h"
#include "tools/train/positivepool.h"

namespace {

// Every pixel different from its neighbours, so that a shifted or reflected
// copy shows.
Photo patternphoto(int width, int height)
{
    Photo p = flatphoto(width, height, 0);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            p.pixels[static_cast<size_t>(r) * width + c] = static_cast<unsigned char>((c * 7 + r * 13) % 251);
    return p;
}

FaceRecord faceat(double x, double y, double d)
{
    FaceRecord f;
    f.lex = x - d / 2;
    f.rex = x + d / 2;
    f.ley = f.rey = y;
    f.mx = x;
    f.my = y + 1.1 * d;
    return f;
}

}  // namespace

TEST(CanvasBorders, PhotoCanvasEndsWherePhotoEnds)
{
    const Photo photo = patternphoto(200, 150);
    struct Case {
        double x, y;
        bool mirror;
    };
    for (const Case& k : {Case{24, 18, false}, Case{24, 18, true}, Case{180, 130, false}, Case{180, 130, true}}) {
        SCOPED_TRACE(testing::Message() << "face at " << k.x << ", " << k.y << (k.mirror ? " mirrored" : ""));
        const FaceRecord f = faceat(k.x, k.y, 16);
        CanvasFace reflected, cut;
        const Photo full = photocanvas(photo, f, 16, 2.25, k.mirror, reflected);
        const Photo ends = photocanvas(photo, f, 16, 2.25, k.mirror, cut, true);
        ASSERT_LT(ends.width, full.width);
        ASSERT_LT(ends.height, full.height);
        // The eyes keep their pixels; every canvas pixel is the photo's own at
        // the same offset, so nothing of the reflection is left.
        const double dx = f.lex - (k.mirror ? -cut.rex : cut.lex), dy = f.ley - cut.ley;
        const int ox = static_cast<int>(std::lround(dx)), oy = static_cast<int>(std::lround(dy));
        EXPECT_NEAR(dx, ox, 1e-9);
        EXPECT_NEAR(dy, oy, 1e-9);
        for (int r = 0; r < ends.height; ++r)
            for (int c = 0; c < ends.width; ++c) {
                const int pc = k.mirror ? ox - c : ox + c, pr = oy + r;
                ASSERT_TRUE(pc >= 0 && pc < photo.width && pr >= 0 && pr < photo.height) << c << ", " << r;
                ASSERT_EQ(ends.at(c, r), photo.at(pc, pr)) << c << ", " << r;
            }
        // It is the part of the reflected canvas that lies in the photo.
        const int x0 = static_cast<int>(std::lround(reflected.lex - cut.lex));
        const int y0 = static_cast<int>(std::lround(reflected.ley - cut.ley));
        for (int r = 0; r < ends.height; ++r)
            for (int c = 0; c < ends.width; ++c)
                ASSERT_EQ(ends.at(c, r), full.at(x0 + c, y0 + r));
    }
    // A face with room all round keeps the whole canvas.
    const Photo large = patternphoto(400, 400);
    CanvasFace a, b;
    const Photo full = photocanvas(large, faceat(200, 190, 16), 16, 2.25, false, a);
    const Photo ends = photocanvas(large, faceat(200, 190, 16), 16, 2.25, false, b, true);
    EXPECT_EQ(full.pixels, ends.pixels);
    EXPECT_EQ(a.lex, b.lex);
}

TEST(CanvasBorders, CutsCloseToTheFace)
{
    const Photo canvas = patternphoto(240, 260);
    const double d = 20, ratio = 2.25, down = 0.64, window = ratio * d;
    const CanvasFace face{110, 100, 130, 100};
    const double cx = 120, cy = 100 + down * d;
    int sides[5] = {};
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        Photo c = canvas;
        CanvasFace f = face;
        Random rng(seed);
        cutnearface(c, f, ratio, down, rng);
        const int x0 = static_cast<int>(std::lround(face.lex - f.lex)), y0 = static_cast<int>(std::lround(face.ley - f.ley));
        ASSERT_DOUBLE_EQ(face.rex - f.rex, x0);
        for (int r = 0; r < c.height; r += 7)
            for (int k = 0; k < c.width; k += 5)
                ASSERT_EQ(c.at(k, r), canvas.at(x0 + k, y0 + r));
        // Each cut border lies 0.4 to 1.5 window widths from the window centre.
        const double gaps[4] = {cx - x0, cy - y0, x0 + c.width - 1 - cx, y0 + c.height - 1 - cy};
        const bool cut[4] = {x0 > 0, y0 > 0, x0 + c.width < canvas.width, y0 + c.height < canvas.height};
        int n = 0;
        for (int s = 0; s < 4; ++s) {
            if (!cut[s])
                continue;
            ++n;
            EXPECT_GE(gaps[s], 0.4 * window - 1) << "seed " << seed << " side " << s;
            EXPECT_LE(gaps[s], 1.5 * window + 1) << "seed " << seed << " side " << s;
        }
        ASSERT_TRUE(n == 1 || n == 2) << "seed " << seed;
        ++sides[n];
    }
    // Mostly one side, sometimes a corner.
    EXPECT_GT(sides[1], sides[2]);
    EXPECT_GT(sides[2], 20);
}
