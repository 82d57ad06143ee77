/*
 * Measures a labelled face from its landmarks and the photo: size and roll from the eye line, turn
 * from the nose's position along it, and brightness and contrast from the gray pixels of a square
 * around the face centre.
 */
#include "facetraits.h"

#include <algorithm>
#include <cmath>

FaceTraits facetraits(const Photo& img, const Landmarks& f)
{
    FaceTraits t;
    const double ex = f.rex - f.lex, ey = f.rey - f.ley;
    t.eyedistance = eyedistance(f);
    // atan2 gives degrees in (-180, 180]; level eyes give 0.
    t.tilt = std::atan2(ey, ex) * 180.0 / M_PI;
    if (t.eyedistance > 0) {
        const double midx = 0.5 * (f.lex + f.rex), midy = 0.5 * (f.ley + f.rey);
        // Projects the nose offset onto the eye vector; dividing by the squared eye distance gives
        // eye distances. Coinciding eyes skip this, leaving turn 0.
        t.turn = ((f.nx - midx) * ex + (f.ny - midy) * ey) / (t.eyedistance * t.eyedistance);
    }

    double cx, cy;
    facecentre(f, cx, cy);
    const double r = t.eyedistance;
    // ceil and floor keep the pixels whose centres lie in the square, clamped to the photo; a
    // square wholly outside leaves n at 0 and both values 0.
    const int left = std::max(0, (int)std::ceil(cx - r));
    const int right = std::min(img.width - 1, (int)std::floor(cx + r));
    const int top = std::max(0, (int)std::ceil(cy - r));
    const int bottom = std::min(img.height - 1, (int)std::floor(cy + r));
    double sum = 0, sumsq = 0;
    long n = 0;
    for (int row = top; row <= bottom; ++row)
        for (int col = left; col <= right; ++col) {
            const double v = img.at(col, row);
            sum += v;
            sumsq += v * v;
            ++n;
        }
    if (n > 0) {
        t.brightness = sum / n;
        // max guards against rounding turning a near-zero variance negative.
        t.contrast = std::sqrt(std::max(0.0, sumsq / n - t.brightness * t.brightness));
    }
    return t;
}
