// Cutting canvases close to their face.

#include "canvasborders.h"

#include <algorithm>
#include <cmath>

// Clamps the rectangle to the canvas first. An empty result leaves an empty Photo and does not
// move the eyes. A rectangle covering the whole canvas returns without copying. Otherwise the kept
// rows are copied one by one, and the eyes are moved by (x0, y0) so that they stay on the same
// pixels.
void cutcanvas(Photo& canvas, CanvasFace& face, int x0, int y0, int x1, int y1)
{
    x0 = std::max(0, x0);
    y0 = std::max(0, y0);
    x1 = std::min(canvas.width, x1);
    y1 = std::min(canvas.height, y1);
    if (x1 <= x0 || y1 <= y0) {
        canvas = Photo();
        return;
    }
    if (x0 == 0 && y0 == 0 && x1 == canvas.width && y1 == canvas.height)
        return;
    Photo cut;
    cut.width = x1 - x0;
    cut.height = y1 - y0;
    cut.pixels.resize(static_cast<size_t>(cut.width) * cut.height);
    for (int r = 0; r < cut.height; ++r)
        std::copy_n(canvas.pixels.begin() + static_cast<size_t>(y0 + r) * canvas.width + x0, cut.width,
                    cut.pixels.begin() + static_cast<size_t>(r) * cut.width);
    canvas = std::move(cut);
    face.lex -= x0;
    face.rex -= x0;
    face.ley -= y0;
    face.rey -= y0;
}

// Cuts at most two sides, chosen at random, and leaves the clamping and copying to cutcanvas.
void cutnearface(Photo& canvas, CanvasFace& face, double ratio, double down, Random& rng, double nearmost,
                 double farmost)
{
    const double d = std::hypot(face.rex - face.lex, face.rey - face.ley);
    // (ux, uy) is the unit vector from the left eye to the right one, and (-uy, ux) is
    // perpendicular to it. With level eyes (ux = 1, uy = 0) the centre lies straight below the eye
    // midpoint, at down * d.
    const double ux = (face.rex - face.lex) / d, uy = (face.rey - face.ley) / d;
    // The expected window centre: down eye distances below the eye midpoint.
    const double cx = 0.5 * (face.lex + face.rex) - down * d * uy;
    const double cy = 0.5 * (face.ley + face.rey) + down * d * ux;
    const double window = ratio * d;
    // Sides are numbered 0 left, 1 top, 2 right, 3 bottom.
    const int first = rng.below(4);
    const int sides = rng.uniform() < 0.3 ? 2 : 1;
    int x0 = 0, y0 = 0, x1 = canvas.width, y1 = canvas.height;
    for (int k = 0; k < sides; ++k) {
        // The second side is a neighbour of the first: a corner.
        const int side = (first + k) % 4;
        // t is the distance from the centre to the new border, between nearmost and farmost window
        // widths. The max and min below keep a border that is already closer.
        const double t = rng.uniform(nearmost, farmost) * window;
        switch (side) {
        case 0: x0 = std::max(x0, static_cast<int>(std::lround(cx - t))); break;
        case 1: y0 = std::max(y0, static_cast<int>(std::lround(cy - t))); break;
        // x1 and y1 are exclusive, hence the +1 that keeps the pixel at cx + t or cy + t.
        case 2: x1 = std::min(x1, static_cast<int>(std::lround(cx + t)) + 1); break;
        default: y1 = std::min(y1, static_cast<int>(std::lround(cy + t)) + 1); break;
        }
    }
    cutcanvas(canvas, face, x0, y0, x1, y1);
}
