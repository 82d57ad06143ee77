// Rendering the positive windows.

#include "positivepool.h"

#include <cmath>
#include <cstdio>

#include "rng.h"

uint64_t poolfingerprint(const std::string& datadir, const PoolOptions& o)
{
    uint64_t h = combine(hashtext("positive pool 2"), hashtext(datadir));
    const double reals[] = {o.maxupscale, o.centre.ratio, o.centre.down, o.centre.side, o.ratiospread,
                            o.jitter, o.maxangle, o.gainspread, o.biasspread, o.maxblack, o.maxsideways};
    for (double r : reals)
        h = combine(h, static_cast<uint64_t>(std::llround(r * 1e6)));
    const int64_t ints[] = {static_cast<int64_t>(o.seed), o.samples, o.maxfaces, o.maxlevel};
    for (int64_t v : ints)
        h = combine(h, static_cast<uint64_t>(v));
    return h;
}

bool samplefeatures(const FaceSample& s, int& norm, short* features)
{
    Blobspace bs(s.width, s.height, 3, 5, 5, 2);
    if (bs.levels < s.level + 10)
        return false;
    bs.initialize(s.buffer.data(), imtype_gray8);
    norm = windownorm(&bs, s.x, s.y, s.level);
    readfeatures(&bs, s.x, s.y, s.level, features);
    return true;
}

bool buildpositivepool(const std::string& datadir, const PoolOptions& o, WindowSet& out, PoolStats& stats,
                       std::string& error)
{
    std::vector<FaceRecord> all;
    if (!loadfaces(datadir, all, error))
        return false;
    std::vector<int> chosen;
    const int total = static_cast<int>(all.size());
    if (o.maxfaces > 0 && o.maxfaces < total) {
        for (int i = 0; i < o.maxfaces; ++i)
            chosen.push_back(static_cast<int>(static_cast<int64_t>(i) * total / o.maxfaces));
    } else {
        for (int i = 0; i < total; ++i)
            chosen.push_back(i);
    }

    const int n = static_cast<int>(chosen.size());
    std::vector<WindowSet> perface(n);
    std::vector<PoolStats> perstats(n);
#pragma omp parallel for schedule(dynamic, 16)
    for (int c = 0; c < n; ++c) {
        const FaceRecord& f = all[chosen[c]];
        PoolStats& st = perstats[c];
        if (std::fabs(mouthsideways(f)) > o.maxsideways) {
            ++st.skippedyaw;
            continue;
        }
        Photo photo;
        std::string err;
        if (!loadphoto(f.path, photo, err)) {
            ++st.unreadable;
            continue;
        }
        ++st.faces;
        const double d = std::hypot(f.rex - f.lex, f.rey - f.ley);
        std::vector<short> features(featurecount);
        for (int j = 0; j < o.samples; ++j) {
            Random rng(combine(combine(o.seed, static_cast<uint64_t>(f.source) * 1000003u + f.row),
                               static_cast<uint64_t>(j)));
            RenderPlan plan;
            plan.place.ratio = o.centre.ratio * rng.uniform(1 - o.ratiospread, 1 + o.ratiospread);
            plan.place.down = o.centre.down + rng.uniform(-o.jitter, o.jitter);
            plan.place.side = o.centre.side + rng.uniform(-o.jitter, o.jitter);
            plan.angle = rng.uniform(-o.maxangle, o.maxangle) * 3.14159265358979 / 180.0;
            plan.mirror = rng.uniform() < 0.5;
            const double g = std::log(1 + o.gainspread);
            plan.gain = std::exp(rng.uniform(-g, g));
            plan.bias = rng.uniform(-o.biasspread, o.biasspread);
            // Levels on which the crop need not be enlarged beyond the limit.
            int top = -1;
            for (int l = 0; l <= o.maxlevel; ++l)
                if (2.0 * windowhalf(l) / plan.place.ratio / d <= o.maxupscale)
                    top = l;
            if (top < 0)
                continue;
            plan.level = rng.below(top + 1);
            FaceSample s;
            ++st.renderings;
            if (!renderface(photo, f, plan, s))
                continue;
            if (!s.inframe) {
                ++st.offframe;
                continue;
            }
            if (s.blackshare > o.maxblack) {
                ++st.blackened;
                continue;
            }
            int norm = 0;
            if (!samplefeatures(s, norm, features.data()))
                continue;
            WindowInfo wi{f.source, f.row, j, s.level, s.x, s.y, f.heldout ? 1 : 0};
            perface[c].add(wi, norm, features.data());
            ++st.windows;
        }
    }
    out.clear();
    stats = PoolStats();
    for (int c = 0; c < n; ++c) {
        out.append(perface[c]);
        stats.faces += perstats[c].faces;
        stats.skippedyaw += perstats[c].skippedyaw;
        stats.unreadable += perstats[c].unreadable;
        stats.renderings += perstats[c].renderings;
        stats.offframe += perstats[c].offframe;
        stats.blackened += perstats[c].blackened;
        stats.windows += perstats[c].windows;
    }
    return true;
}
