// Scanning the negative photos with the cascade so far.

#include "negativescan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "detector/gates.h"
#include "detector/stages.h"
#include "detector/evaluator/stagewalk.h"
#include "facedata.h"
#include "tools/photo/photo.h"
#include "rng.h"

// Mines the negatives of the next stage: negative photos are scanned with stage 1 and the loaded
// stages, and windows that survive are kept. scannegatives splits the photos by a path hash, makes
// one job per photo, scaling, mirror and variant, shuffles the jobs with a seeded order and runs
// them in parallel chunks through runjob. runjob loads, scales and optionally degrades a photo,
// calls scanbuffer and keeps a seeded random slice of the survivors. All randomness comes from
// o.seed and the job index, so rescanning a job reproduces its survivors in the same order.
bool loadscanstats(const std::string& path, ScanStats& s)
{
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f)
        return false;
    // Succeeds only when all five counts parse, in the order savescanstats writes them. On
    // failure, s may already hold some overwritten fields.
    const bool ok = std::fscanf(f, "%d %d %lld %lld %d", &s.scans, &s.scanstotal, &s.windows, &s.survivors,
                                &s.kept) == 5;
    std::fclose(f);
    return ok;
}

void savescanstats(const std::string& path, const ScanStats& s)
{
    if (FILE* f = std::fopen(path.c_str(), "w")) {
        std::fprintf(f, "%d %d %lld %lld %d\n", s.scans, s.scanstotal, s.windows, s.survivors, s.kept);
        std::fclose(f);
    }
}

uint64_t scanfingerprint(const std::string& datadir, const ScanOptions& o, uint64_t tables)
{
    uint64_t h = combine(hashtext("negative scan 3"), hashtext(datadir));
    h = combine(h, tables);
    const int64_t ints[] = {static_cast<int64_t>(o.seed), o.wanted, o.perphoto, o.maxphotos, o.mirrors, o.holdout,
                            o.heldout};
    for (int64_t v : ints)
        h = combine(h, static_cast<uint64_t>(v));
    // Reals enter the hash as llround(v * 1e6), so 0.8909 enters as 890900, and values closer than
    // about 1e-6 hash alike.
    for (double s : o.scalings)
        h = combine(h, static_cast<uint64_t>(std::llround(s * 1e6)));
    // Only variants above 0 are degraded, so the degrade settings enter the hash only when
    // variants > 1.
    if (o.variants > 1) {
        const DegradeOptions& d = o.degrade;
        h = combine(h, static_cast<uint64_t>(o.variants));
        for (double v : {d.gammaspread, d.maxlight, d.mincontrast, d.maxbias, d.maxblur, d.maxnoise, d.jpegshare,
                         static_cast<double>(d.minquality), static_cast<double>(d.maxquality)})
            h = combine(h, static_cast<uint64_t>(std::llround(v * 1e6)));
        // A maxcontrast at its default adds nothing, giving the same hash as leaving it out. The
        // XOR with a constant keeps its term apart from the other reals.
        if (d.maxcontrast != DegradeOptions().maxcontrast)
            h = combine(h, static_cast<uint64_t>(std::llround(d.maxcontrast * 1e6)) ^ 0x434f4e5452ULL);
        if (o.sharpen > 0)
            for (double v : {o.sharpen, o.maxsharpen})
                h = combine(h, static_cast<uint64_t>(std::llround(v * 1e6)) ^ 0x534841525045ULL);
    }
    return h;
}

bool heldoutnegative(const NegativeRecord& r, int holdout)
{
    // Hashes the path from "negatives/" on, so the split does not depend on where datadir lives.
    // Without "/negatives/", npos + 1 wraps to 0 and the whole path is hashed. A holdout of 1 or
    // less holds nothing out.
    return holdout > 1 && mix64(hashtext("negative:" + r.path.substr(r.path.rfind("/negatives/") + 1))) % holdout == 0;
}

long long scanbuffer(const unsigned char* pixels, int width, int height,
                     const std::vector<LoadedStage>& stages, std::vector<Detection>& survivors,
                     Blobspace** keep)
{
    survivors.clear();
    Blobspace* bs = new Blobspace(width, height, 3, 5, 5, 2);
    bs->initialize(pixels, imtype_gray8);
    long long scanned = 0;
    // Counts window positions per level, clamped at zero for levels too small to hold one. The
    // total does not depend on how many windows survive.
    for (int l = 0; l < bs->levels - 9; ++l)
        scanned += static_cast<long long>(std::max(0, bs->width[l] - 20)) * std::max(0, bs->height[l] - 20);
    DetectionList list{0, nullptr, 0, -1};
    stage1(bs, &list, contrastgate(0.0f), nullptr, nullptr, nullptr, nullptr);
    for (const LoadedStage& s : stages) {
        if (list.count <= 0)
            break;
        runstage(bs, &list, s.table(), s.cutoff);
    }
    if (list.count > 0)
        for (int c = list.first; c >= 0; c = list[c].next)
            survivors.push_back(list[c]);
    delete[] list.data;
    // With keep, the caller owns bs and must delete it after reading features from it; otherwise
    // bs is freed here.
    if (keep)
        *keep = bs;
    else
        delete bs;
    return scanned;
}

namespace {

struct ScanJob {
    int photo;
    int scaling;
    bool mirror;
    int variant;  // 0: the photo as stored; else a degraded copy
};

struct ScanResult {
    WindowSet windows;
    long long scanned = 0;
    long long survivors = 0;
};

// Scans one photo and keeps the survivors at places skip .. skip + take - 1
// of a random order that is fixed for the scan.
void runjob(const NegativeRecord& rec, const ScanJob& job, int jobid, const ScanOptions& o,
            const std::vector<LoadedStage>& stages, int skip, int take, ScanResult& r)
{
    Photo photo;
    std::string err;
    if (!loadphoto(rec.path, photo, err))
        return;
    Photo scaled = scalephoto(photo, o.scalings[job.scaling]);
    if (job.variant > 0) {
        // Background seen through the same photo defects as the positives, so
        // that no defect becomes a face cue; each variant is new background.
        Random drng(combine(o.seed ^ 0x44454752414445ULL, combine(static_cast<uint64_t>(rec.row),
                                                                 static_cast<uint64_t>(jobid))));
        // Sharpening draws from its own generator, so turning it on or off leaves the degradation
        // draws unchanged.
        if (o.sharpen > 0) {
            Random srng(combine(o.seed ^ 0x53485250ULL, combine(static_cast<uint64_t>(rec.row),
                                                                static_cast<uint64_t>(jobid))));
            maybesharpen(scaled, o.sharpen, o.maxsharpen, srng);
        }
        const Degradation d = drawdegradation(drng, o.degrade);
        degradephoto(scaled, d, scaled.width / 2.0, scaled.height / 2.0,
                     std::max(scaled.width, scaled.height) / 2.0, drng);
    }
    const std::vector<unsigned char> view = pyramidview(scaled, job.mirror);
    std::vector<Detection> survivors;
    Blobspace* bs = nullptr;
    // Height goes in as the buffer width and width as the height, matching the view's layout,
    // where x runs down the photo's rows.
    r.scanned = scanbuffer(view.data(), scaled.height, scaled.width, stages, survivors, &bs);
    r.survivors = static_cast<long long>(survivors.size());
    // A random order of the survivors, the same on every scan of this job.
    Random rng(combine(o.seed ^ 0x4e45474154495645ULL, static_cast<uint64_t>(jobid)));
    const int n = static_cast<int>(survivors.size());
    for (int i = 0; i + 1 < n; ++i)
        std::swap(survivors[i], survivors[i + rng.below(n - i)]);
    // Takes order positions skip .. skip + take - 1, capped at n. With 20 survivors, a first pass
    // (skip 0, take 8) keeps 0 .. 7, and a later pass (skip 8, take 30) keeps 8 .. 19.
    const int end = static_cast<int>(std::min<long long>(n, static_cast<long long>(skip) + take));
    std::vector<short> features(featurecount);
    for (int i = skip; i < end; ++i) {
        const Detection& d = survivors[i];
        readfeatures(bs, d.x, d.y, d.level, features.data());
        // The third field packs variant, scaling and mirror. Variant 2, scaling 1, mirrored gives
        // (128 + 1) * 2 + 1 = 259; values stay distinct while there are fewer than 64 scalings.
        WindowInfo wi{source_negative, rec.row, (job.variant * 64 + job.scaling) * 2 + (job.mirror ? 1 : 0), d.level,
                      d.x, d.y, 0};
        r.windows.add(wi, d.norm, features.data());
    }
    delete bs;
}

}  // namespace

bool scannegatives(const std::string& datadir, const std::vector<LoadedStage>& stages, const ScanOptions& o,
                   WindowSet& out, ScanStats& stats, std::string& error)
{
    std::vector<NegativeRecord> photos;
    if (!loadnegatives(datadir, photos, error))
        return false;
    {
        std::vector<NegativeRecord> share;
        for (const NegativeRecord& r : photos)
            if (heldoutnegative(r, o.holdout) == o.heldout)
                share.push_back(r);
        photos.swap(share);
    }
    if (o.maxphotos > 0 && o.maxphotos < static_cast<int>(photos.size())) {
        std::vector<NegativeRecord> some;
        for (int i = 0; i < o.maxphotos; ++i)
            some.push_back(photos[static_cast<size_t>(i) * photos.size() / o.maxphotos]);
        photos.swap(some);
    }
    std::vector<ScanJob> jobs;
    for (int p = 0; p < static_cast<int>(photos.size()); ++p)
        for (int s = 0; s < static_cast<int>(o.scalings.size()); ++s)
            for (int m = 0; m < (o.mirrors ? 2 : 1); ++m)
                for (int v = 0; v < std::max(1, o.variants); ++v)
                    jobs.push_back({p, s, m == 1, v});
    Random order(combine(o.seed, 0x5343414eULL));
    // A seeded Fisher–Yates shuffle. Each job's index j, which seeds its randomness, is the same
    // on every run with this seed.
    for (int i = static_cast<int>(jobs.size()) - 1; i > 0; --i)
        std::swap(jobs[i], jobs[order.below(i + 1)]);

    out.clear();
    stats = ScanStats();
    stats.scanstotal = static_cast<int>(jobs.size());
    const int chunk = 128;
    std::vector<long long> survivors(jobs.size(), 0);
    // The wanted count is checked only between chunks, so the last chunk can overshoot; keepfirst
    // trims the excess at the end.
    for (int begin = 0; begin < static_cast<int>(jobs.size()) && out.count() < o.wanted; begin += chunk) {
        const int end = std::min(static_cast<int>(jobs.size()), begin + chunk);
        std::vector<ScanResult> results(end - begin);
#pragma omp parallel for schedule(dynamic, 1)
        for (int j = begin; j < end; ++j)
            runjob(photos[jobs[j].photo], jobs[j], j, o, stages, 0, o.perphoto, results[j - begin]);
        // Results are appended in job order after the parallel loop, so the kept windows do not
        // depend on thread timing.
        for (int j = begin; j < end; ++j) {
            const ScanResult& r = results[j - begin];
            ++stats.scans;
            stats.windows += r.scanned;
            stats.survivors += r.survivors;
            survivors[j] = r.survivors;
            out.append(r.windows);
        }
    }
    // Every photo scanned and still short: the survivors beyond each scan's
    // share, scanning again only the photos that had more. A held-out scan
    // measures and takes no more.
    if (!o.heldout && out.count() < o.wanted) {
        std::vector<int> more;
        for (int j = 0; j < static_cast<int>(jobs.size()); ++j)
            if (survivors[j] > o.perphoto)
                more.push_back(j);
        // Small chunks: each scan may now bring up to all that is still wanted.
        const size_t small = 8;
        for (size_t begin = 0; begin < more.size() && out.count() < o.wanted; begin += small) {
            const size_t end = std::min(more.size(), begin + small);
            // missing is fixed for the whole small chunk. Each of up to 8 jobs may add that many
            // windows, and keepfirst trims any excess.
            const int missing = o.wanted - out.count();
            std::vector<ScanResult> results(end - begin);
#pragma omp parallel for schedule(dynamic, 1)
            for (int k = static_cast<int>(begin); k < static_cast<int>(end); ++k) {
                const int j = more[k];
                // Uses the same j as the first pass, so the survivors come in the same order and
                // skipping perphoto takes only unkept ones. These rescans add windows but not
                // stats.
                runjob(photos[jobs[j].photo], jobs[j], j, o, stages, o.perphoto, missing, results[k - begin]);
            }
            for (ScanResult& r : results)
                out.append(r.windows);
        }
    }
    out.keepfirst(o.wanted);
    stats.kept = out.count();
    return true;
}
