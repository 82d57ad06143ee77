// Negatives on parts of the annotated faces of the whole photos.

#include "partnegatives.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "detector/stages.h"
#include "facerender.h"
#include "featureset.h"
#include "rng.h"
#include "tools/photo/photo.h"

namespace {

// Mines negatives from whole photos with annotated faces: windows that survive the cascade yet
// cover only part of a face. For each photo, scaling and mirror, runpartjob maps the eye and mouth
// points and the ignore boxes into the scanned photo's coordinates. It then scans with scanbuffer
// and keeps up to perphoto survivors that partofface accepts, in a seeded random order.
// scanpartnegatives groups face records into photos, attaches ignore boxes, drops held-out photos
// and runs the shuffled jobs in parallel chunks until enough windows are kept.
double eyedist(const PartFace& f)
{
    return std::hypot(f.rex - f.lex, f.rey - f.ley);
}

// Halfway between the eye midpoint and the mouth.
void centre(const PartFace& f, double& x, double& y)
{
    // Each eye weighs a quarter and the mouth a half. Eyes at (40, 50) and (60, 50) with the mouth
    // at (50, 90) give (50, 70).
    x = 0.25 * (f.lex + f.rex) + 0.5 * f.mx;
    y = 0.25 * (f.ley + f.rey) + 0.5 * f.my;
}

// How far the point lies outside the box (0 inside or on its edge).
double outside(double px, double py, double col, double row, double half)
{
    // Chebyshev distance to the box centre minus half, negative inside. For a box at (100, 100)
    // with half 12 and a point at (80, 95): max(20, 5) - 12 = 8.
    return std::max(std::abs(px - col), std::abs(py - row)) - half;
}

bool overlaps(double col, double row, double half, const KeepOff& k)
{
    // The comparisons are strict, so boxes that only touch do not overlap.
    return std::abs(col - k.x) < half + k.halfw && std::abs(row - k.y) < half + k.halfh;
}

}  // namespace

int partofface(const std::vector<PartFace>& faces, const std::vector<KeepOff>& keepoff, const PartRule& rule,
               double col, double row, double half)
{
    int found = -1;
    for (int i = 0; i < static_cast<int>(faces.size()); ++i) {
        const PartFace& f = faces[i];
        const double d = eyedist(f);
        double cx, cy;
        centre(f, cx, cy);
        // A face is a candidate only if its eye distance d is positive, the window centre lies
        // within reach * d of the face centre, and the window is at most widest * d wide.
        if (!(d > 0) || std::hypot(col - cx, row - cy) > rule.reach * d || 2 * half > rule.widest * d)
            continue;
        const double miss = std::max({outside(f.lex, f.ley, col, row, half), outside(f.rex, f.rey, col, row, half),
                                      outside(f.mx, f.my, col, row, half)});
        // miss is the distance of the landmark lying farthest outside the box. At margin * d or
        // more, the window clearly leaves out an eye or the mouth. The first such face is taken.
        if (miss >= rule.margin * d) {
            found = i;
            break;
        }
    }
    if (found < 0)
        return -1;
    // The window is still rejected if it overlaps any other face's square of half clearance * d
    // around that face's centre, or any ignore box.
    for (int i = 0; i < static_cast<int>(faces.size()); ++i) {
        if (i == found)
            continue;
        double cx, cy;
        centre(faces[i], cx, cy);
        const double h = rule.clearance * eyedist(faces[i]);
        if (overlaps(col, row, half, {cx, cy, h, h}))
            return -1;
    }
    for (const KeepOff& k : keepoff)
        if (overlaps(col, row, half, k))
            return -1;
    return found;
}

bool loadignoreboxes(const std::string& datadir, std::vector<std::pair<std::string, KeepOff>>& out,
                     std::string& error)
{
    out.clear();
    const std::string csv = datadir + "/faces/300w_ignore.csv";
    std::vector<std::vector<std::string>> rows;
    if (!readcsvrows(csv, rows, error))
        return false;
    for (const std::vector<std::string>& f : rows) {
        if (f.size() < 5) {
            error = csv + ": short row";
            return false;
        }
        // file,x,y,w,h: top left corner and size of whole pixels.
        const double x = std::stod(f[1]), y = std::stod(f[2]), w = std::stod(f[3]), h = std::stod(f[4]);
        // Turns a corner and size in whole pixels into a centre and half sizes on pixel centres: x
        // 10, w 4 covers pixels 10 .. 13, giving centre 11.5 and half 2. std::stod throws on a
        // non-numeric field.
        out.push_back({f[0], {x - 0.5 + 0.5 * w, y - 0.5 + 0.5 * h, 0.5 * w, 0.5 * h}});
    }
    return true;
}

uint64_t partfingerprint(const std::string& datadir, const ScanOptions& o, int wanted, uint64_t tables)
{
    uint64_t h = combine(hashtext("part negatives 1"), hashtext(datadir));
    h = combine(h, tables);
    // The default PartRule enters the hash, so changing its defaults changes the fingerprint.
    const PartRule rule;
    for (int64_t v : {static_cast<int64_t>(o.seed), static_cast<int64_t>(wanted), static_cast<int64_t>(o.perphoto),
                      static_cast<int64_t>(o.mirrors)})
        h = combine(h, static_cast<uint64_t>(v));
    for (double v : o.scalings)
        h = combine(h, static_cast<uint64_t>(std::llround(v * 1e6)));
    for (double v : {rule.margin, rule.reach, rule.widest, rule.clearance})
        h = combine(h, static_cast<uint64_t>(std::llround(v * 1e6)));
    return h;
}

namespace {

struct PartPhoto {
    std::string path;
    int row;  // CSV row of its first face
    std::vector<FaceRecord> faces;
    std::vector<KeepOff> keepoff;
};

struct PartJob {
    int photo, scaling;
    bool mirror;
};

void runpartjob(const PartPhoto& p, const PartJob& job, int jobid, const ScanOptions& o,
                const std::vector<LoadedStage>& stages, WindowSet& out, long long& scanned, long long& found)
{
    Photo photo;
    std::string err;
    if (!loadphoto(p.path, photo, err))
        return;
    const Photo scaled = scalephoto(photo, o.scalings[job.scaling]);
    const double sx = static_cast<double>(scaled.width) / photo.width;
    const double sy = static_cast<double>(scaled.height) / photo.height;
    // Into the scanned photo's coordinates, mirrored when the scan is.
    auto mapx = [&](double x) {
        // Pixel centres map as (x + 0.5) * sx - 0.5, so with sx 0.5, x = 3 becomes 1.25. A
        // mirrored scan flips about the scanned width.
        const double v = (x + 0.5) * sx - 0.5;
        return job.mirror ? scaled.width - 1 - v : v;
    };
    auto mapy = [&](double y) { return (y + 0.5) * sy - 0.5; };
    std::vector<PartFace> faces;
    for (const FaceRecord& f : p.faces) {
        PartFace g{mapx(f.lex), mapy(f.ley), mapx(f.rex), mapy(f.rey), mapx(f.mx), mapy(f.my)};
        // Mirroring puts each eye on the other side, so the two are swapped to match the flipped
        // image's left and right.
        if (job.mirror) {
            std::swap(g.lex, g.rex);
            std::swap(g.ley, g.rey);
        }
        faces.push_back(g);
    }
    std::vector<KeepOff> keepoff;
    for (const KeepOff& k : p.keepoff)
        keepoff.push_back({mapx(k.x), mapy(k.y), k.halfw * sx, k.halfh * sy});

    const std::vector<unsigned char> view = pyramidview(scaled, job.mirror);
    std::vector<Detection> survivors;
    Blobspace* bs = nullptr;
    scanned = scanbuffer(view.data(), scaled.height, scaled.width, stages, survivors, &bs);
    const PartRule rule;
    std::vector<Detection> parts;
    for (const Detection& d : survivors) {
        // The pyramid's x runs down the photo's rows, its y across the columns.
        const double s = levelscale(d.level);
        // The window centre is taken from d.y as the column and d.x as the row, both scaled by
        // levelscale for the level, with windowhalf giving the half size.
        if (partofface(faces, keepoff, rule, (d.y + 0.5) * s - 0.5, (d.x + 0.5) * s - 0.5, windowhalf(d.level)) >= 0)
            parts.push_back(d);
    }
    found = static_cast<long long>(parts.size());
    // Seeded from o.seed and the job index, so the same photos, scalings and seed keep the same
    // windows.
    Random rng(combine(o.seed ^ 0x50415254ULL, static_cast<uint64_t>(jobid)));
    const int n = static_cast<int>(parts.size());
    for (int i = 0; i + 1 < n; ++i)
        std::swap(parts[i], parts[i + rng.below(n - i)]);
    std::vector<short> features(featurecount);
    for (int i = 0; i < std::min(n, o.perphoto); ++i) {
        const Detection& d = parts[i];
        readfeatures(bs, d.x, d.y, d.level, features.data());
        WindowInfo wi{source_facepart, p.row, job.scaling * 2 + (job.mirror ? 1 : 0), d.level, d.x, d.y, 0};
        out.add(wi, d.norm, features.data());
    }
    delete bs;
}

}  // namespace

bool scanpartnegatives(const std::string& datadir, const std::vector<LoadedStage>& stages, const ScanOptions& o,
                       int wanted, WindowSet& out, ScanStats& stats, std::string& error)
{
    std::vector<FaceRecord> records;
    std::vector<std::pair<std::string, KeepOff>> ignore;
    if (!loadphotofaces(datadir, records, error) || !loadignoreboxes(datadir, ignore, error))
        return false;
    std::map<std::string, int> index;
    std::vector<PartPhoto> photos;
    for (const FaceRecord& r : records) {
        // Records are grouped by their person field. A group takes the path and row of its first
        // record and always holds at least one face, which front() relies on below.
        auto it = index.find(r.person);
        if (it == index.end()) {
            it = index.emplace(r.person, static_cast<int>(photos.size())).first;
            photos.push_back({r.path, r.row, {}, {}});
        }
        photos[it->second].faces.push_back(r);
    }
    for (const auto& b : ignore) {
        // Ignore boxes whose name matches no group are dropped.
        auto it = index.find(b.first);
        if (it != index.end())
            photos[it->second].keepoff.push_back(b.second);
    }
    // The held-out photos measure; their faces never train in any role.
    std::vector<PartPhoto> training;
    for (PartPhoto& p : photos)
        if (!p.faces.front().heldout)
            training.push_back(std::move(p));

    std::vector<PartJob> jobs;
    for (int p = 0; p < static_cast<int>(training.size()); ++p)
        for (int s = 0; s < static_cast<int>(o.scalings.size()); ++s)
            for (int m = 0; m < (o.mirrors ? 2 : 1); ++m)
                jobs.push_back({p, s, m == 1});
    Random order(combine(o.seed, 0x5041525453ULL));
    for (int i = static_cast<int>(jobs.size()) - 1; i > 0; --i)
        std::swap(jobs[i], jobs[order.below(i + 1)]);

    out.clear();
    stats = ScanStats();
    stats.scanstotal = static_cast<int>(jobs.size());
    const int chunk = 64;
    // The wanted count is checked between chunks of 64, and results are appended in job order, so
    // the output does not depend on thread timing. keepfirst trims any overshoot.
    for (int begin = 0; begin < static_cast<int>(jobs.size()) && out.count() < wanted; begin += chunk) {
        const int end = std::min(static_cast<int>(jobs.size()), begin + chunk);
        std::vector<WindowSet> kept(end - begin);
        std::vector<long long> scanned(end - begin, 0), found(end - begin, 0);
#pragma omp parallel for schedule(dynamic, 1)
        for (int j = begin; j < end; ++j)
            runpartjob(training[jobs[j].photo], jobs[j], j, o, stages, kept[j - begin], scanned[j - begin],
                       found[j - begin]);
        for (int j = begin; j < end; ++j) {
            ++stats.scans;
            stats.windows += scanned[j - begin];
            stats.survivors += found[j - begin];
            out.append(kept[j - begin]);
        }
    }
    out.keepfirst(wanted);
    stats.kept = out.count();
    return true;
}
