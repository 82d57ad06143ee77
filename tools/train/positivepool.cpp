// Collecting the positive windows.

#include "positivepool.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "beard.h"
#include "canvasborders.h"
#include "darkface.h"
#include "eyeglasses.h"
#include "rng.h"

// Reals enter the key rounded to millionths, so 0.15 enters as 150000. Options that were added
// later enter only when they are away from their no-op value, so the keys of pools made without
// them stay the same. Each such term is XORed with a constant of its own, so two options that hold
// the same value still give different keys.
uint64_t poolfingerprint(const std::string& datadir, const PoolOptions& o)
{
    // The leading text is part of every key, so changing it changes all of them at once.
    uint64_t h = combine(hashtext("positive pool 3"), hashtext(datadir));
    const double reals[] = {o.maxupscale, o.mineye, o.maxeye, o.match.centre.ratio, o.match.centre.down,
                            o.match.centre.side, o.match.sizetol, o.match.placetol, o.ratiospread, o.jitter,
                            o.maxangle, o.maxblack, o.maxsideways, o.degrade.gammaspread, o.degrade.maxlight,
                            o.degrade.mincontrast, o.degrade.maxbias, o.degrade.maxblur, o.degrade.maxnoise,
                            o.degrade.jpegshare};
    for (double r : reals)
        h = combine(h, static_cast<uint64_t>(std::llround(r * 1e6)));
    const int64_t ints[] = {static_cast<int64_t>(o.seed), o.samples, o.photosamples, o.maxfaces, o.maxlevel,
                            o.perface, o.degrade.minquality, o.degrade.maxquality};
    for (int64_t v : ints)
        h = combine(h, static_cast<uint64_t>(v));
    // Only a wider tolerance at level 0 enters the key, so that pools made
    // without one keep theirs.
    if (o.match.finesttol > o.match.sizetol)
        h = combine(h, static_cast<uint64_t>(std::llround(o.match.finesttol * 1e6)));
    if (o.glasses > 0)
        h = combine(h, static_cast<uint64_t>(std::llround(o.glasses * 1e6)) ^ 0x474c41535345ULL);
    if (o.beards > 0)
        h = combine(h, static_cast<uint64_t>(std::llround(o.beards * 1e6)) ^ 0x4245415244ULL);
    if (o.darkfaces > 0)
        h = combine(h, static_cast<uint64_t>(std::llround(o.darkfaces * 1e6)) ^ 0x4441524bULL);
    if (o.sharpen > 0)
        h = combine(h, static_cast<uint64_t>(std::llround(o.sharpen * 1e6)) ^ 0x534841525045ULL);
    // Only a strength other than the default enters the key, so that the
    // pools sharpened before the option keep theirs.
    if (o.sharpen > 0 && o.maxsharpen != defaultmaxsharpen)
        h = combine(h, static_cast<uint64_t>(std::llround(o.maxsharpen * 1e6)) ^ 0x5348524d4158ULL);
    // Only a contrast range other than the default enters the key.
    if (o.degrade.maxcontrast != DegradeOptions().maxcontrast)
        h = combine(h, static_cast<uint64_t>(std::llround(o.degrade.maxcontrast * 1e6)) ^ 0x434f4e5452ULL);
    if (o.borders > 0)
        h = combine(h, static_cast<uint64_t>(std::llround(o.borders * 1e6)) ^ 0x424f52444552ULL);
    if (o.context > 0)
        h = combine(h, static_cast<uint64_t>(std::llround(o.context * 1e6)) ^ 0x434f4e54455854ULL);
    if (o.gridshift)
        h = combine(h, 0x4752494453ULL);
    return h;
}

bool samplefeatures(const FaceSample& s, int& norm, short* features)
{
    Blobspace bs(s.width, s.height, 3, 5, 5, 2);
    // Reading a window at s.level needs at least ten pyramid levels above it; with fewer, nothing
    // is read and norm and features stay untouched.
    if (bs.levels < s.level + 10)
        return false;
    bs.initialize(s.buffer.data(), imtype_gray8);
    norm = windownorm(&bs, s.x, s.y, s.level);
    readfeatures(&bs, s.x, s.y, s.level, features);
    return true;
}

namespace {

// Mirrors a reflected coordinate into 0 .. n - 1.
int reflectindex(int i, int n)
{
    // With n == 1 the period would be 0 and the modulo would divide by zero.
    if (n == 1)
        return 0;
    // The index folds with period 2n - 2, so the edge pixels are not repeated. For n = 5 the
    // period is 8: -1 → 7 → 1, 5 → 3 and 9 → 1.
    const int period = 2 * n - 2;
    i %= period;
    if (i < 0)
        i += period;
    return i < n ? i : period - i;
}

// Picks `most` indices that are evenly spaced, rounding down: total 10 and most 3 give 0, 3 and 6.
// When most is 0 or less, or not below total, every index is returned.
std::vector<int> evenlyspread(int total, int most)
{
    std::vector<int> out;
    if (most > 0 && most < total)
        for (int i = 0; i < most; ++i)
            out.push_back(static_cast<int>(static_cast<int64_t>(i) * total / most));
    else
        for (int i = 0; i < total; ++i)
            out.push_back(i);
    return out;
}

Photo transposedview(const FaceSample& s)
{
    Photo p;
    // Width and height trade places because the buffer is stored column by column.
    p.width = s.height;
    p.height = s.width;
    p.pixels.resize(s.buffer.size());
    // The sample's buffer is the pyramid view: buffer[col * side + row].
    for (int col = 0; col < p.width; ++col)
        for (int row = 0; row < p.height; ++row)
            p.pixels[static_cast<size_t>(row) * p.width + col] = s.buffer[static_cast<size_t>(col) * s.width + row];
    return p;
}

// One canvas of a face crop; false when it is not usable. Without a context
// photo the crop continues by reflection; the phases (0 .. 1) place its face
// on the coarsest plane's grid, 0.5 at the canvas centre.
bool cropcanvas(const Photo& photo, const FaceRecord& f, const PoolOptions& o, Random& rng, Photo& canvas,
                CanvasFace& face, PoolStats& st, const Photo* context, const FaceRecord* contextface,
                double phasex, double phasey)
{
    // d is the eye distance in the crop's own pixels.
    const double d = std::hypot(f.rex - f.lex, f.rey - f.ley);
    RenderPlan plan;
    plan.place.ratio = o.match.centre.ratio * rng.uniform(1 - o.ratiospread, 1 + o.ratiospread);
    plan.place.down = o.match.centre.down + rng.uniform(-o.jitter, o.jitter);
    plan.place.side = o.match.centre.side + rng.uniform(-o.jitter, o.jitter);
    plan.angle = rng.uniform(-o.maxangle, o.maxangle) * 3.14159265358979 / 180.0;
    plan.mirror = rng.uniform() < 0.5;
    plan.gain = 1;
    plan.bias = 0;
    plan.context = context;
    plan.contextface = contextface;
    // top becomes the highest level whose window side, covering plan.place.ratio eye distances,
    // enlarges the crop by at most maxupscale; every level is tested. If no level fits, top stays
    // -1 and the face gets no canvas.
    int top = -1;
    for (int l = 0; l <= o.maxlevel; ++l)
        if (2.0 * windowhalf(l) / plan.place.ratio / d <= o.maxupscale)
            top = l;
    if (top < 0)
        return false;
    plan.level = rng.below(top + 1);
    // A phase of 0.5 means no shift; phases of 0 and 1 move the face half of that level's coarsest
    // pixel either way.
    plan.shiftx = (phasex - 0.5) * coarsestpixel(plan.level);
    plan.shifty = (phasey - 0.5) * coarsestpixel(plan.level);
    FaceSample s;
    if (!renderface(photo, f, plan, s))
        return false;
    // Every rejection is counted in st, and each is charged to exactly one reason.
    if (!s.inframe) {
        ++st.offframe;
        return false;
    }
    if (s.blackshare > o.maxblack) {
        ++st.blackened;
        return false;
    }
    canvas = transposedview(s);
    face = {s.lex, s.ley, s.rex, s.rey};
    return true;
}

}  // namespace

Photo photocanvas(const Photo& photo, const FaceRecord& face, double eye, double ratio, bool mirror, CanvasFace& f,
                  bool photoborders, double phasex, double phasey)
{
    const double d = std::hypot(face.rex - face.lex, face.rey - face.ley);
    // The factor is capped at 1, so the photo is only ever shrunk: eye 20 with d 80 gives 0.25,
    // while eye 40 with d 30 leaves the photo as it is.
    const double factor = std::min(1.0, eye / d);
    const Photo scaled = factor < 1 ? scalephoto(photo, factor) : photo;
    // Coordinates scale about pixel edges: x' = (x + 0.5) s - 0.5.
    const double sx = static_cast<double>(scaled.width) / photo.width;
    const double sy = static_cast<double>(scaled.height) / photo.height;
    const double lex = (face.lex + 0.5) * sx - 0.5, ley = (face.ley + 0.5) * sy - 0.5;
    const double rex = (face.rex + 0.5) * sx - 0.5, rey = (face.rey + 0.5) * sy - 0.5;
    const double de = std::hypot(rex - lex, rey - ley);
    // The face's level; the canvas leaves room for the next level's coarsest
    // stumps and for some context around the face.
    const int level = std::max(0, static_cast<int>(std::lround(3 * std::log2(ratio * de / 21.0))));
    // The side is at least the canvas needed one level up and at least 8 eye distances.
    const int side = std::max(canvasside(level + 1), static_cast<int>(std::ceil(8 * de)));
    // The cut is centred half an eye distance below the midpoint of the eyes.
    const double cx = 0.5 * (lex + rex), cy = 0.5 * (ley + rey) + 0.5 * de;
    const double coarsest = coarsestpixel(level);
    const int left = static_cast<int>(std::lround(cx - side / 2.0 + (phasex - 0.5) * coarsest));
    const int top = static_cast<int>(std::lround(cy - side / 2.0 + (phasey - 0.5) * coarsest));
    Photo c;
    c.width = c.height = side;
    c.pixels.resize(static_cast<size_t>(side) * side);
    for (int r = 0; r < side; ++r)
        for (int k = 0; k < side; ++k) {
            const int col = mirror ? side - 1 - k : k;
            c.pixels[static_cast<size_t>(r) * side + k] =
                scaled.at(reflectindex(left + col, scaled.width), reflectindex(top + r, scaled.height));
        }
    // In a mirrored canvas the photo's right eye lands on the left, so the eyes are swapped to
    // keep f.lex the left-hand eye of the canvas.
    auto place = [&](double x, double y, double& px, double& py) {
        px = mirror ? side - 1 - (x - left) : x - left;
        py = y - top;
    };
    if (mirror) {
        place(rex, rey, f.lex, f.ley);
        place(lex, ley, f.rex, f.rey);
    } else {
        place(lex, ley, f.lex, f.ley);
        place(rex, rey, f.rex, f.rey);
    }
    if (photoborders) {
        // Canvas columns k read photo column left + k (mirrored: left + side - 1 - k).
        const int a = std::max(0, -left), b = std::min(side, scaled.width - left);
        const int x0 = mirror ? side - b : a, x1 = mirror ? side - a : b;
        cutcanvas(c, f, x0, std::max(0, -top), x1, std::min(side, scaled.height - top));
    }
    return c;
}

bool buildpositivepool(const std::string& datadir, const PoolOptions& o, WindowSet& out, PoolStats& stats,
                       std::string& error)
{
    std::vector<FaceRecord> crops, photos;
    if (!loadfaces(datadir, crops, error) || !loadphotofaces(datadir, photos, error))
        return false;
    std::vector<const FaceRecord*> faces;
    // Crop faces go in before photo faces, which fixes the order of the windows in the result.
    for (int i : evenlyspread(static_cast<int>(crops.size()), o.maxfaces))
        faces.push_back(&crops[i]);
    for (int i : evenlyspread(static_cast<int>(photos.size()), o.maxfaces))
        faces.push_back(&photos[i]);

    // Surroundings for crop canvases: the whole photos, each face of them
    // serving held-out crops when it is held out itself, training crops else.
    std::vector<Photo> contextphotos;
    // contexts[0] serves training crops and contexts[1] held-out ones; each pair holds a photo
    // face and the index of its loaded photo. A photo is loaded once for each distinct path, found
    // by linear search, and any photo that cannot be loaded aborts the whole build.
    std::vector<std::pair<const FaceRecord*, int>> contexts[2];
    if (o.context > 0) {
        std::vector<std::string> paths;
        for (const FaceRecord& p : photos) {
            // k is the path's position in paths, or paths.size() when the path is new and is about
            // to be appended.
            int k = static_cast<int>(std::find(paths.begin(), paths.end(), p.path) - paths.begin());
            if (k == static_cast<int>(paths.size())) {
                Photo ph;
                if (!loadphoto(p.path, ph, error))
                    return false;
                paths.push_back(p.path);
                contextphotos.push_back(std::move(ph));
            }
            contexts[p.heldout ? 1 : 0].push_back({&p, k});
        }
    }

    const int n = static_cast<int>(faces.size());
    std::vector<WindowSet> perface(n);
    std::vector<PoolStats> perstats(n);
#pragma omp parallel for schedule(dynamic, 4)
    for (int c = 0; c < n; ++c) {
        const FaceRecord& f = *faces[c];
        PoolStats& st = perstats[c];
        // Turned faces are dropped before their photo is loaded.
        if (std::fabs(mouthsideways(f)) > o.maxsideways) {
            ++st.skippedyaw;
            continue;
        }
        Photo photo;
        std::string err;
        // Unlike a context photo, an unreadable face photo is only counted and skipped.
        if (!loadphoto(f.path, photo, err)) {
            ++st.unreadable;
            continue;
        }
        ++st.faces;
        const bool whole = f.source == source_300w;
        const int samples = whole ? o.photosamples : o.samples;
        for (int j = 0; j < samples; ++j) {
            // Each canvas seeds its own stream from the seed, the face's source and row, and the
            // canvas index, so its draws do not depend on any other face, any other canvas or any
            // thread.
            const uint64_t key = combine(combine(o.seed, static_cast<uint64_t>(f.source) * 1000003u + f.row),
                                         static_cast<uint64_t>(j));
            Random rng(key);
            Photo canvas;
            CanvasFace face;
            double px = 0.5, py = 0.5;
            if (o.gridshift) {
                Random prng(combine(key, 0x50484153ULL));  // its own stream, so the other draws stay
                px = prng.uniform();
                py = prng.uniform();
            }
            if (whole) {
                // The eye distance is log-uniform between mineye and maxeye; photocanvas never
                // enlarges the photo, so a small face stays at its own size.
                const double eye = std::exp(rng.uniform(std::log(o.mineye), std::log(o.maxeye)));
                canvas = photocanvas(photo, f, eye, o.match.centre.ratio, rng.uniform() < 0.5, face, o.borders > 0,
                                     px, py);
            } else {
                const Photo* cp = nullptr;
                const FaceRecord* cf = nullptr;
                Random xrng(combine(key, 0x43545854ULL));  // its own stream, so the other draws stay
                const auto& pick = contexts[f.heldout ? 1 : 0];
                // The xrng draws are taken only when context is on and a photo face of the same
                // held-out kind exists.
                if (o.context > 0 && !pick.empty() && xrng.uniform() < o.context) {
                    const auto& c = pick[xrng.below(static_cast<int>(pick.size()))];
                    cf = c.first;
                    cp = &contextphotos[c.second];
                }
                if (!cropcanvas(photo, f, o, rng, canvas, face, st, cp, cf, px, py))
                    continue;
            }
            if (o.borders > 0) {
                Random crng(combine(key, 0x424f5244ULL));  // its own stream
                if (crng.uniform() < o.borders)
                    cutnearface(canvas, face, o.match.centre.ratio, o.match.centre.down, crng);
            }
            // Crop canvases that were rejected do not count here.
            ++st.canvases;
            if (o.glasses > 0) {
                // Drawn from a stream of their own, so the other draws stay those of a pool without.
                Random grng(combine(key, 0x474c4153ULL));
                if (grng.uniform() < o.glasses)
                    puteyeglasses(canvas, drawglasses(grng), face.lex, face.ley, face.rex, face.rey);
            }
            if (o.beards > 0) {
                Random brng(combine(key, 0x42454152ULL));
                if (brng.uniform() < o.beards)
                    putbeard(canvas, drawbeard(brng), face.lex, face.ley, face.rex, face.rey, brng);
            }
            if (o.darkfaces > 0) {
                Random drng(combine(key, 0x4441524bULL));
                if (drng.uniform() < o.darkfaces)
                    putdarkface(canvas, drawdarkface(drng), face.lex, face.ley, face.rex, face.rey);
            }
            if (o.sharpen > 0) {
                Random srng(combine(key, 0x53485250ULL));  // its own stream too
                maybesharpen(canvas, o.sharpen, o.maxsharpen, srng);
            }
            // The degradation is drawn from the main stream after the optional steps, which use
            // streams of their own, so turning those options on or off does not change it.
            const Degradation dg = drawdegradation(rng, o.degrade);
            const double d = std::hypot(face.rex - face.lex, face.rey - face.ley);
            // The light is centred half an eye distance below the eyes, over a face size of 2.25
            // eye distances.
            degradephoto(canvas, dg, 0.5 * (face.lex + face.rex), 0.5 * (face.ley + face.rey) + 0.5 * d, 2.25 * d,
                         rng);
            WindowInfo wi{f.source, f.row, j, 0, 0, 0, f.heldout ? 1 : 0};
            // The window choice is seeded with the next value of the canvas stream, so it too is
            // fixed by the key.
            const CanvasWindows cw = facewindows(canvas, face, o.match, o.perface, rng.next(), wi, perface[c]);
            st.matching += cw.matching;
            st.passing += cw.passing;
        }
        st.windows = perface[c].count();
    }
    // out and stats are reset only after the parallel loop, and each face's windows are appended
    // in face order.
    out.clear();
    stats = PoolStats();
    for (int c = 0; c < n; ++c) {
        out.append(perface[c]);
        const PoolStats& p = perstats[c];
        stats.faces += p.faces;
        stats.skippedyaw += p.skippedyaw;
        stats.unreadable += p.unreadable;
        stats.canvases += p.canvases;
        stats.offframe += p.offframe;
        stats.blackened += p.blackened;
        stats.matching += p.matching;
        stats.passing += p.passing;
        stats.windows += p.windows;
    }
    return true;
}
