// Rendering a face for a window of a chosen level.

#include "facerender.h"

#include <algorithm>
#include <cmath>

double levelscale(int level)
{
    return static_cast<double>(static_cast<float>(std::pow(2.0, static_cast<double>(level) / 3.0)));
}

double coarsestpixel(int level)
{
    return std::pow(2.0, (level + 9) / 3.0);
}

int windowhalf(int level)
{
    return static_cast<int>(10.5 * levelscale(level));
}

int pyramidlevels(int side)
{
    // The octave count of the pyramid's constructor, for 3 levels per octave.
    int v = static_cast<int>(side * std::pow(0.5, 2.0 / 3.0) + 0.5);
    v >>= 1;
    int octaves = 1;
    while (v > 2) {
        v >>= 1;
        ++octaves;
    }
    return 3 * octaves;
}

int canvasside(int level)
{
    // Stumps nine levels coarser reach about 2.5 window half-sizes out.
    int side = static_cast<int>(std::ceil(3.2 * 2 * windowhalf(level)));
    while (pyramidlevels(side) < level + 10)
        ++side;
    return side;
}

namespace {

// Continues a coordinate past the crop by mirroring at its outer pixel edges.
double reflect(double t, int n)
{
    const double lo = -0.5, hi = n - 0.5;
    for (int guard = 0; guard < 8 && (t < lo || t > hi); ++guard)
        t = t < lo ? 2 * lo - t : 2 * hi - t;
    return std::min(hi, std::max(lo, t));
}

double bilinear(const Photo& p, double col, double row)
{
    col = reflect(col, p.width);
    row = reflect(row, p.height);
    const int c0 = static_cast<int>(std::floor(col)), r0 = static_cast<int>(std::floor(row));
    const double fc = col - c0, fr = row - r0;
    const int ca = std::max(0, std::min(p.width - 1, c0)), cb = std::max(0, std::min(p.width - 1, c0 + 1));
    const int ra = std::max(0, std::min(p.height - 1, r0)), rb = std::max(0, std::min(p.height - 1, r0 + 1));
    return (1 - fr) * ((1 - fc) * p.at(ca, ra) + fc * p.at(cb, ra)) +
           fr * ((1 - fc) * p.at(ca, rb) + fc * p.at(cb, rb));
}

// Near-black pixels (below 8) joined to the crop's border: the wedges that
// LFW's alignment leaves. Dark pixels inside the picture are not marked.
std::vector<unsigned char> wedges(const Photo& p)
{
    std::vector<unsigned char> mark(p.pixels.size(), 0);
    std::vector<int> stack;
    auto push = [&](int c, int r) {
        const size_t i = static_cast<size_t>(r) * p.width + c;
        if (!mark[i] && p.pixels[i] < 8) {
            mark[i] = 1;
            stack.push_back(static_cast<int>(i));
        }
    };
    for (int c = 0; c < p.width; ++c) {
        push(c, 0);
        push(c, p.height - 1);
    }
    for (int r = 0; r < p.height; ++r) {
        push(0, r);
        push(p.width - 1, r);
    }
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        const int c = i % p.width, r = i / p.width;
        if (c > 0)
            push(c - 1, r);
        if (c + 1 < p.width)
            push(c + 1, r);
        if (r > 0)
            push(c, r - 1);
        if (r + 1 < p.height)
            push(c, r + 1);
    }
    return mark;
}

// Weight of the crop at each of its pixels: 1 inside, falling to 0 within
// `band` pixels of its border or of a black wedge.
std::vector<float> cropweights(const Photo& p, const std::vector<unsigned char>& wedge, double band)
{
    const int w = p.width, h = p.height;
    std::vector<float> dist(static_cast<size_t>(w) * h);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            const size_t i = static_cast<size_t>(r) * w + c;
            dist[i] = wedge[i] ? 0.0f : static_cast<float>(std::min(std::min(c, w - 1 - c), std::min(r, h - 1 - r))) + 0.5f;
        }
    // Chamfer passes spread the distance to the nearest wedge pixel.
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            float& d = dist[static_cast<size_t>(r) * w + c];
            if (c > 0) d = std::min(d, dist[static_cast<size_t>(r) * w + c - 1] + 1);
            if (r > 0) d = std::min(d, dist[static_cast<size_t>(r - 1) * w + c] + 1);
        }
    for (int r = h - 1; r >= 0; --r)
        for (int c = w - 1; c >= 0; --c) {
            float& d = dist[static_cast<size_t>(r) * w + c];
            if (c + 1 < w) d = std::min(d, dist[static_cast<size_t>(r) * w + c + 1] + 1);
            if (r + 1 < h) d = std::min(d, dist[static_cast<size_t>(r + 1) * w + c] + 1);
        }
    for (float& d : dist)
        d = static_cast<float>(std::min(1.0, d / std::max(1.0, band)));
    return dist;
}

double weightat(const std::vector<float>& weight, int w, int h, double col, double row)
{
    if (col < -0.5 || row < -0.5 || col > w - 0.5 || row > h - 0.5)
        return 0;
    const int c = std::min(w - 1, std::max(0, static_cast<int>(std::floor(col + 0.5))));
    const int r = std::min(h - 1, std::max(0, static_cast<int>(std::floor(row + 0.5))));
    return weight[static_cast<size_t>(r) * w + c];
}

}  // namespace

bool renderface(const Photo& src, const FaceRecord& face, const RenderPlan& plan, FaceSample& out)
{
    const int l = plan.level;
    const int side = canvasside(l);
    const double s = levelscale(l);
    // Level sizes of a square pyramid: the octave-0 size of the level's scale,
    // halved (rounded up) once per octave.
    int levelside = static_cast<int>(side * std::pow(0.5, static_cast<double>(l % 3) / 3.0) + 0.5);
    for (int o = 0; o < l / 3; ++o)
        levelside = (levelside + 1) / 2;
    const int wx = (levelside - 1) / 2;
    const double centre = (wx + 0.5) * s;  // level-0 position the merging step gives the window
    const double centrex = centre + plan.shiftx, centrey = centre + plan.shifty;

    // The face's frame in the crop: eye line u, face vertical n, eye distance d.
    const double ux = face.rex - face.lex, uy = face.rey - face.ley;
    const double d = std::sqrt(ux * ux + uy * uy);
    if (!(d > 1))
        return false;
    const double ex = ux / d, ey = uy / d;
    const double nx = -ey, ny = ex;
    const double fx = 0.5 * (face.lex + face.rex) + d * (plan.place.side * ex + plan.place.down * nx);
    const double fy = 0.5 * (face.ley + face.rey) + d * (plan.place.side * ey + plan.place.down * ny);

    // Canvas pixels per crop pixel.
    const double k = 2.0 * windowhalf(l) / plan.place.ratio / d;
    const double ca = std::cos(plan.angle), sa = std::sin(plan.angle);
    const double msign = plan.mirror ? -1.0 : 1.0;
    // Canvas point (col, row) back to the crop: undo the rotation, the scale,
    // then the mirror.
    auto tosource = [&](double col, double row, double& sc, double& sr) {
        const double qx = (col - centrex) / k, qy = (row - centrey) / k;
        const double rx = ca * qx + sa * qy, ry = -sa * qx + ca * qy;
        sc = fx + msign * rx;
        sr = fy + ry;
    };

    // Crop point back to the canvas: the inverse of tosource.
    auto tocanvas = [&](double sc, double sr, double& col, double& row) {
        const double rx = msign * (sc - fx), ry = sr - fy;
        col = centrex + k * (ca * rx - sa * ry);
        row = centrey + k * (sa * rx + ca * ry);
    };
    if (plan.mirror) {
        tocanvas(face.rex, face.rey, out.lex, out.ley);
        tocanvas(face.lex, face.ley, out.rex, out.rey);
    } else {
        tocanvas(face.lex, face.ley, out.lex, out.ley);
        tocanvas(face.rex, face.rey, out.rex, out.rey);
    }

    // The context photo's face under the crop's face: crop point -> context
    // point by the similarity that takes the crop's eyes onto the context's.
    const std::vector<unsigned char> wedge = wedges(src);
    const bool withcontext = plan.context && plan.contextface;
    std::vector<float> weight;
    double ka = 0, kb = 0, kcx = 0, kcy = 0, kscale = 1;
    if (withcontext) {
        weight = cropweights(src, wedge, plan.feather * d);
        const FaceRecord& g = *plan.contextface;
        const double gx = g.rex - g.lex, gy = g.rey - g.ley;
        // Complex ratio (g-eye vector) / (crop eye vector): scale and rotation.
        const double den = ux * ux + uy * uy;
        ka = (gx * ux + gy * uy) / den;
        kb = (gy * ux - gx * uy) / den;
        kcx = 0.5 * (g.lex + g.rex);
        kcy = 0.5 * (g.ley + g.rey);
        kscale = std::sqrt(ka * ka + kb * kb);
    }
    auto tocontext = [&](double sc, double sr, double& cc, double& cr) {
        const double px = sc - 0.5 * (face.lex + face.rex), py = sr - 0.5 * (face.ley + face.rey);
        cc = kcx + ka * px - kb * py;
        cr = kcy + kb * px + ka * py;
    };
    // The context's brightness is moved to the crop's along the fade, so
    // that the crop's border leaves no step.
    double offset = 0;
    if (withcontext) {
        double diff = 0;
        int count = 0;
        for (int r = 0; r < src.height; ++r)
            for (int c = 0; c < src.width; ++c) {
                const float wt = weight[static_cast<size_t>(r) * src.width + c];
                if (wt <= 0 || wt >= 1)
                    continue;
                double cc, cr;
                tocontext(c, r, cc, cr);
                diff += src.at(c, r) - bilinear(*plan.context, cc, cr);
                ++count;
            }
        offset = count > 0 ? diff / count : 0.0;
    }

    // Supersampling for area averaging where the canvas shrinks its source.
    const double shrink = withcontext ? std::max(1.0 / k, kscale / k) : 1.0 / k;
    const int n = std::max(1, std::min(withcontext ? 8 : 4, static_cast<int>(std::ceil(shrink - 1e-9))));
    out.width = side;
    out.height = side;
    out.level = l;
    out.x = wx;
    out.y = wx;
    out.buffer.assign(static_cast<size_t>(side) * side, 0);
    for (int row = 0; row < side; ++row)
        for (int col = 0; col < side; ++col) {
            double sum = 0;
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    double sc, sr;
                    tosource(col + (j + 0.5) / n - 0.5, row + (i + 0.5) / n - 0.5, sc, sr);
                    if (!withcontext) {
                        sum += bilinear(src, sc, sr);
                        continue;
                    }
                    const double wt = weightat(weight, src.width, src.height, sc, sr);
                    double v = wt > 0 ? wt * bilinear(src, sc, sr) : 0.0;
                    if (wt < 1) {
                        double cc, cr;
                        tocontext(sc, sr, cc, cr);
                        v += (1 - wt) * (bilinear(*plan.context, cc, cr) + offset);
                    }
                    sum += v;
                }
            const double v = plan.gain * (sum / (n * n) - 128.0) + 128.0 + plan.bias;
            const int g = static_cast<int>(std::floor(std::min(255.0, std::max(0.0, v)) + 0.5));
            // Pyramid view: x runs down the rows, y across the columns.
            out.buffer[static_cast<size_t>(col) * side + row] = static_cast<unsigned char>(g);
        }

    // The window's box, mapped back to the crop.
    const int half = windowhalf(l);
    int inside = 0, black = 0, total = 0;
    for (int row = static_cast<int>(std::ceil(centrey - half)); row <= static_cast<int>(centrey + half); ++row)
        for (int col = static_cast<int>(std::ceil(centrex - half)); col <= static_cast<int>(centrex + half); ++col) {
            double sc, sr;
            tosource(col, row, sc, sr);
            ++total;
            if (sc < -0.5 || sr < -0.5 || sc > src.width - 0.5 || sr > src.height - 0.5)
                continue;
            ++inside;
            const int pc = std::min(src.width - 1, static_cast<int>(std::floor(sc + 0.5)));
            const int pr = std::min(src.height - 1, static_cast<int>(std::floor(sr + 0.5)));
            if (wedge[static_cast<size_t>(pr) * src.width + pc])
                ++black;
        }
    out.inframe = total > 0 && inside == total;
    out.blackshare = total > 0 ? static_cast<double>(black) / total : 1.0;
    return true;
}
