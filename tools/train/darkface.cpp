// Darker faces for the positive canvases.

#include "darkface.h"

#include <algorithm>
#include <cmath>

// Each field is drawn uniformly from its own range, so inside the oval a pixel keeps 30% to 75% of
// its gray level. The draws are taken in a fixed order, which means one seed always gives the same
// face.
DarkFace drawdarkface(Random& rng)
{
    DarkFace d;
    d.tone = rng.uniform(0.3, 0.75);
    d.halfwidth = rng.uniform(1.25, 1.6);
    d.halfheight = rng.uniform(1.7, 2.3);
    d.down = rng.uniform(0.4, 0.8);
    d.edge = rng.uniform(0.3, 0.7);
    return d;
}

void putdarkface(Photo& p, const DarkFace& d, double lex, double ley, double rex, double rey)
{
    const double e = std::hypot(rex - lex, rey - ley);
    // The check returns when the eyes are a pixel or less apart, and also when e is NaN; either
    // way the image is left untouched and the divisions by e below are never reached.
    if (!(e > 1))
        return;
    const double ax = (rex - lex) / e, ay = (rey - ley) / e;  // along the eyes
    // (-ay, ax) is the eye line turned a quarter, pointing down the image when the eyes come
    // image-left first. Example: eyes at (0,0) and (10,0) with down 0.6 put the centre at (5, 6).
    const double cx = 0.5 * (lex + rex) - ay * d.down * e, cy = 0.5 * (ley + rey) + ax * d.down * e;
    const double reach = (std::max(d.halfwidth, d.halfheight) + d.edge) * e + 1;
    const int x0 = std::max(0, static_cast<int>(cx - reach)), x1 = std::min(p.width - 1, static_cast<int>(cx + reach));
    const int y0 = std::max(0, static_cast<int>(cy - reach)), y1 = std::min(p.height - 1, static_cast<int>(cy + reach));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double u = ((x - cx) * ax + (y - cy) * ay) / e / d.halfwidth;
            const double v = (-(x - cx) * ay + (y - cy) * ax) / e / d.halfheight;
            // Distance outside the oval, roughly in eye distances; the edge fades linearly.
            const double out = (std::sqrt(u * u + v * v) - 1) * std::min(d.halfwidth, d.halfheight);
            // inside is 0.5 on the outline itself, reaches 1 at half an edge within the oval, and
            // falls to 0 at half an edge outside it.
            const double inside = std::clamp(0.5 - out / d.edge, 0.0, 1.0);
            if (inside <= 0)
                continue;
            unsigned char& px = p.pixels[static_cast<size_t>(y) * p.width + x];
            // The factor blends between 1 and tone. Example: px 200, tone 0.5 and inside 1 give
            // 100; with inside 0.5 the same pixel gives 150.
            const double value = px * (1 - inside * (1 - d.tone));
            px = static_cast<unsigned char>(std::clamp(std::floor(value + 0.5), 0.0, 255.0));
        }
}
