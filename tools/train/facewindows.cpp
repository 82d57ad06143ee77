// Face windows as the scan places them.

#include "facewindows.h"

#include <algorithm>
#include <cmath>

#include "cascadetables.h"
#include "detector/stages.h"
#include "negativescan.h"
#include "rng.h"

// ux, uy run from the image-left eye to the image-right eye, and d is the eye distance that every
// tolerance below is measured in.
bool windowonface(const CanvasFace& f, const WindowMatch& m, int level, double col, double row)
{
    const double ux = f.rex - f.lex, uy = f.rey - f.ley;
    const double d = std::sqrt(ux * ux + uy * uy);
    // Coincident eyes give no direction to measure along, so no window can match. The negated test
    // also rejects a NaN distance.
    if (!(d > 0))
        return false;
    // The window's width over the width the placement expects (centre.ratio eye distances). For
    // example, a half-size of 12, ratio 2.25 and d = 10 give 24 / 22.5 ≈ 1.067, a window 6.7 % too
    // large.
    const double size = 2.0 * windowhalf(level) / (m.centre.ratio * d);
    // Only level 0 may exceed sizetol on the large side, and only when finesttol is the bigger of
    // the two. The small side always uses sizetol.
    const double larger = level == 0 ? std::max(m.sizetol, m.finesttol) : m.sizetol;
    if (size - 1 > larger || 1 - size > m.sizetol)
        return false;
    // (ex, ey) is the unit eye line and (nx, ny) is it turned a quarter. With level eyes, ex = 1
    // and ey = 0 give n = (0, 1), pointing toward higher rows, so a positive down moves the centre
    // downward in the canvas.
    const double ex = ux / d, ey = uy / d;
    const double nx = -ey, ny = ex;
    const double pc = 0.5 * (f.lex + f.rex) + d * (m.centre.side * ex + m.centre.down * nx);
    const double pr = 0.5 * (f.ley + f.rey) + d * (m.centre.side * ey + m.centre.down * ny);
    // The match is a circle of radius placetol eye distances around the expected centre, not a
    // box.
    return std::hypot(col - pc, row - pr) <= m.placetol * d;
}

namespace {

const std::vector<LoadedStage>& givenstages()
{
    // Built on first use and reused. Element i holds stage i + 2, copied from the compiled tables.
    static const std::vector<LoadedStage> stages = [] {
        std::vector<LoadedStage> s(3);
        const StageTable* t[] = {&stage2table, &stage3table, &stage4table};
        for (int i = 0; i < 3; ++i) {
            s[i].stage = i + 2;
            s[i].rows.assign(t[i]->rows, t[i]->rows + t[i]->nrows);
            s[i].cutoff = t[i]->cutoff;
            s[i].origin = "compiled in";
        }
        return s;
    }();
    return stages;
}

}  // namespace

CanvasWindows facewindows(const Photo& canvas, const CanvasFace& face, const WindowMatch& m, int most,
                          uint64_t seed, WindowInfo info, WindowSet& out)
{
    CanvasWindows r;
    // Pyramid view: x runs down the canvas rows, y across its columns.
    const std::vector<unsigned char> view = pyramidview(canvas, false);
    std::vector<Detection> survivors;
    Blobspace* bs = nullptr;
    // The pyramid's width is the canvas height and its height the canvas width, matching the
    // transposed view. The call fills bs, which this function must delete.
    scanbuffer(view.data(), canvas.height, canvas.width, givenstages(), survivors, &bs);
    // Positions on the face before any stage, for the record.
    for (int l = 0; l < bs->levels - 9; ++l) {
        // s turns level pixels into canvas pixels. Because view x runs down the rows, the column
        // passed is (y + 0.5)·s and the row is (x + 0.5)·s, both pixel centres.
        const double s = levelscale(l);
        for (int x = 10; x < bs->width[l] - 10; ++x)
            for (int y = 10; y < bs->height[l] - 10; ++y)
                r.matching += windowonface(face, m, l, (y + 0.5) * s, (x + 0.5) * s);
    }
    std::vector<Detection> kept;
    for (const Detection& d : survivors) {
        const double s = levelscale(d.level);
        if (windowonface(face, m, d.level, (d.y + 0.5) * s, (d.x + 0.5) * s))
            kept.push_back(d);
    }
    r.passing = static_cast<int>(kept.size());
    Random rng(seed);
    const int n = static_cast<int>(kept.size());
    // A seeded Fisher–Yates shuffle, so the same seed keeps the same subset. A negative most keeps
    // every match.
    for (int i = 0; i + 1 < n; ++i)
        std::swap(kept[i], kept[i + rng.below(n - i)]);
    if (most >= 0 && n > most)
        kept.resize(most);
    std::vector<short> features(featurecount);
    for (const Detection& d : kept) {
        readfeatures(bs, d.x, d.y, d.level, features.data());
        // info is a by-value copy, so setting the window fields here leaves the caller's record
        // untouched.
        info.level = d.level;
        info.x = d.x;
        info.y = d.y;
        out.add(info, d.norm, features.data());
    }
    delete bs;
    return r;
}
