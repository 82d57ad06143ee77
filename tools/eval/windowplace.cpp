/*
 * Measures a window against a labelled face in eye distances. windowplace maps pyramid coordinates
 * to photo pixels and projects the offset onto the eye line and its perpendicular; trainerplaced
 * thresholds the result, and expectedlevel inverts the level-to-width scale.
 */
#include "windowplace.h"

#include <cmath>

#include "merge/mergecore.h"

WindowPlace windowplace(const Landmarks& f, int level, int x, int y)
{
    WindowPlace p;
    const double d = eyedistance(f);
    // A zero or NaN eye distance leaves every field at 0.
    if (!(d > 0))
        return p;
    const float factor = levelfactor(level);
    const double col = (y + 0.5) * factor, row = (x + 0.5) * factor;
    const double ex = (f.rex - f.lex) / d, ey = (f.rey - f.ley) / d;
    // Down the face is the eye line turned a quarter clockwise (y runs down).
    const double cx = 0.5 * (f.lex + f.rex) - expecteddown * d * ey;
    const double cy = 0.5 * (f.ley + f.rey) + expecteddown * d * ex;
    p.ratio = 2.0 * boxhalf(factor) / (expectedwidth * d);
    p.side = ((col - cx) * ex + (row - cy) * ey) / d;
    p.down = (-(col - cx) * ey + (row - cy) * ex) / d;
    return p;
}

bool trainerplaced(const WindowPlace& p)
{
    return std::fabs(p.ratio - 1) <= sizetolerance &&
           std::hypot(p.down, p.side) <= placetolerance;
}

double expectedlevel(const Landmarks& f)
{
    // For an eye distance of 37.33, the expected width is 84 = 4 × 21 and log2 4 = 2, giving level
    // 6.
    return 3.0 * std::log2(expectedwidth * eyedistance(f) / 21.0);
}
