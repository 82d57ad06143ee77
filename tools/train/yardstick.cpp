// Measuring the held-out yardstick.

#include "yardstick.h"

#include <map>
#include <tuple>
#include <utility>

bool measureyardstick(const WindowSet& pool, const FeatureCascade& cascade, const FeatureStage& stage,
                      const std::string& datadir, const std::vector<LoadedStage>& before, ScanOptions scan,
                      const std::string& cachepath, Yardstick& out, std::string& error, WindowSet* background)
{
    // Resetting first means an early failure leaves all counts at zero.
    out = Yardstick();
    // Faces: windows per held-out canvas, all of them and those passing.
    const int n = pool.count();
    // Bytes rather than std::vector<bool>, whose packed bits would make parallel writes race;
    // windows not held out stay 0.
    std::vector<char> passes(n, 0);
#pragma omp parallel for schedule(static)
    for (int i = 0; i < n; ++i)
        if (pool.info[i].heldout)
            passes[i] = cascade.passesall(pool.features(i), pool.norm[i]) &&
                        featurepasses(stage, pool.features(i), pool.norm[i]);
    // Per canvas: how many held-out windows it has, and how many of them pass.
    std::map<std::tuple<int, int, int>, std::pair<int, int>> canvases;
    for (int i = 0; i < n; ++i) {
        const WindowInfo& w = pool.info[i];
        if (!w.heldout)
            continue;
        auto& c = canvases[std::make_tuple(w.source, w.item, w.variant)];
        ++c.first;
        c.second += passes[i];
    }
    for (const auto& kv : canvases) {
        // A canvas with fewer than 2 windows is not counted at all; 3 windows with 2 passing count
        // as a face kept, 3 windows with 1 passing as a face lost.
        if (kv.second.first < 2)
            continue;
        // Only source_300w counts as a photo; every other source counts as a crop.
        const bool photo = std::get<0>(kv.first) == source_300w;
        (photo ? out.photofaces : out.cropfaces)++;
        if (kv.second.second >= 2)
            (photo ? out.photokept : out.cropkept)++;
    }

    // Background: the held-out photos through the stages before.
    scan.heldout = true;
    scan.variants = 1;  // the yardstick's background stays the photos as stored
    scan.perphoto = 40;
    scan.wanted = 1 << 30;
    // The scan settings and the earlier stages' tables go into the fingerprint, so a cache made
    // under other settings fails to load and the photos are rescanned.
    const uint64_t fp = scanfingerprint(datadir, scan, tablesfingerprint(before));
    WindowSet negs;
    bool cached = loadwindows(cachepath, negs, fp, error);
    // A non-empty error here means a truncated cache, which fails the measure instead of being
    // silently rebuilt.
    if (!error.empty())
        return false;
    ScanStats st;
    // The cache counts only if its stats file also loads; otherwise both are rebuilt.
    cached = cached && loadscanstats(cachepath + ".txt", st);
    if (!cached) {
        // Every held-out scan, so that the rate counts all of their windows.
        if (!scannegatives(datadir, before, scan, negs, st, error))
            return false;
        // Keep an even spread of the survivors for the measure.
        if (negs.count() > 20000) {
            WindowSet some;
            for (int i = 0; i < 20000; ++i) {
                // k = i * count / 20000, widened to long long against overflow: for 50000 windows,
                // i = 1 gives 2 and i = 19999 gives 49997, always below count.
                const int k = static_cast<int>(static_cast<long long>(i) * negs.count() / 20000);
                some.add(negs.info[k], negs.norm[k], negs.features(k));
            }
            negs = some;
        }
        // Only the thinned windows are cached, but st keeps the counts of the full scan.
        if (!savewindows(cachepath, negs, fp, error))
            return false;
        savescanstats(cachepath + ".txt", st);
    }
    // windows and reaching come from the full scan; measured is the thinned count that passing is
    // taken over.
    out.windows = st.windows;
    out.reaching = st.survivors;
    out.measured = negs.count();
    int pass = 0;
#pragma omp parallel for reduction(+ : pass)
    for (int i = 0; i < negs.count(); ++i)
        pass += featurepasses(stage, negs.features(i), negs.norm[i]);
    // With no background windows, passing is 0 rather than a division by zero.
    out.passing = negs.count() ? static_cast<double>(pass) / negs.count() : 0;
    // negs is not used after this, so its windows are moved out rather than copied.
    if (background)
        *background = std::move(negs);
    return true;
}

// snprintf cuts the text at the 512-byte buffer; the rejected share is printed as 1 - passing.
std::string formatyardstick(const Yardstick& y)
{
    char line[512];
    std::snprintf(line, sizeof line,
                  "yardstick: held-out faces keeping 2 windows through this stage: photos %.4f (%d of %d), "
                  "crops %.4f (%d of %d); held-out background windows: %.4g per window reach this stage, "
                  "it rejects %.4f of them (%d measured), %.4g per window pass it\n",
                  y.photorate(), y.photokept, y.photofaces, y.croprate(), y.cropkept, y.cropfaces, y.fpbefore(),
                  1 - y.passing, y.measured, y.fpafter());
    return line;
}
