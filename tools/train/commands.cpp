// The pool, stage and check commands.

#include "commands.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

#include "cascadetables.h"
#include "partnegatives.h"
#include "positiveselect.h"
#include "detector/gates.h"
#include "settings.h"
#include "stagefit.h"
#include "tablesource.h"
#include "yardstick.h"

namespace {

// Wall-clock seconds on the steady clock, so changes to the system time do not affect the timings.
double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

long peakmegabytes()
{
    struct rusage u;
    getrusage(RUSAGE_SELF, &u);
    // ru_maxrss divided by 1024 gives megabytes when it is counted in kilobytes, as on Linux.
    return u.ru_maxrss / 1024;
}

// Lists every option given, in the order of o.values, for the log. An empty set reads "
// (defaults)".
std::string optionline(const Options& o)
{
    std::string s;
    for (const auto& kv : o.values)
        s += " --" + kv.first + " " + kv.second;
    return s.empty() ? " (defaults)" : s;
}

}  // namespace

// Builds the positive pool as a stage would and reports how many of its windows come from held-out
// faces. Returns 2 for bad options and 1 for a failed build.
int poolcommand(const Options& o)
{
    const Paths paths = readpaths(o);
    const PoolOptions pool = readpool(o);
    if (unknownoptions(o))
        return 2;
    WindowSet set;
    std::string error;
    if (!positivepool(paths, pool, set, error)) {
        std::fprintf(stderr, "train pool: %s\n", error.c_str());
        return 1;
    }
    int held = 0;
    for (const WindowInfo& wi : set.info)
        held += wi.heldout;
    std::printf("%d windows, %d of them from held-out faces\n", set.count(), held);
    return 0;
}

// Runs in order: read options; find the profile; load stages 2 .. n-1 and build their cascade;
// keep the pool positives that pass it; load or scan the negatives; fit the stage; measure it on
// held-out data; write its source and log. Returns 2 for bad options or profiles and 1 for any
// later failure.
int stagecommand(const Options& o)
{
    const auto started = std::chrono::steady_clock::now();
    const Paths paths = readpaths(o);
    const int n = static_cast<int>(o.integer("stage", 0));
    const PoolOptions pooloptions = readpool(o);
    ScanOptions scan = readscan(o);
    FitSettings fit;
    fit.boost = readboost(o);
    fit.hitrate = o.real("hitrate", fit.hitrate);
    // Calibration counts faces unless --calibrate windows is given exactly.
    fit.perface = o.text("calibrate", "faces") != "windows";
    fit.votescale = o.real("votescale", 1.0);
    fit.carrylevels = static_cast<int>(o.integer("carryshrink", 0));
    const int dgate = static_cast<int>(o.integer("dgate", decisiongate(0.0f)));
    const int maxpositives = static_cast<int>(o.integer("positives", 0));
    const int negatives = static_cast<int>(o.integer("negatives", 0));
    const int topk = static_cast<int>(o.integer("topk", 0));
    const int partnegatives = static_cast<int>(o.integer("partnegatives", 0));
    const std::string without = o.text("without", "");
    // -1 is no source value tested here, so by default no training positive is dropped.
    int skipsource = -1;
    if (without == "lfw")
        skipsource = source_lfw;
    else if (without == "celeba")
        skipsource = source_celeba;
    else if (without == "300w")
        skipsource = source_300w;
    else if (!without.empty()) {
        std::fprintf(stderr, "train stage: --without takes lfw, celeba or 300w\n");
        return 2;
    }
    const std::string loss = o.text("loss", "exponential");
    if (loss != "exponential" && loss != "logistic") {
        std::fprintf(stderr, "train stage: --loss takes exponential or logistic\n");
        return 2;
    }
    if (unknownoptions(o))
        return 2;
    const StageProfile* profile = findprofile(n);
    if (!profile) {
        std::fprintf(stderr, "train stage: no profile for stage %d\n", n);
        return 2;
    }
    // Every row pinned leaves boost nothing to search.
    if (static_cast<int>(profile->pinned.size()) >= profile->nrows) {
        std::fprintf(stderr, "train stage: stage %d is given whole; it has no rows to learn\n", n);
        return 2;
    }
    // Only stage 24 trains to cutoff plus dgate, matching what makefeaturecascade adds back when
    // this stage is later loaded.
    fit.target = profile->cutoff + (n == 24 ? dgate : 0);

    std::string error;
    std::vector<LoadedStage> before;
    FeatureCascade cascade;
    // Loads from paths.out, so sources written by earlier runs win over compiled-in tables that
    // differ, and stage n can follow stage n-1 without a rebuild.
    if (!loadstages(n - 1, paths.out, before, error) || !makefeaturecascade(before, cascade, error)) {
        std::fprintf(stderr, "train stage %d: %s\n", n, error.c_str());
        return 1;
    }
    WindowSet pool;
    if (!positivepool(paths, pooloptions, pool, error)) {
        std::fprintf(stderr, "train stage %d: %s\n", n, error.c_str());
        return 1;
    }

    // The positives that reach this stage.
    std::vector<char> reaches(pool.count());
#pragma omp parallel for schedule(static)
    for (int i = 0; i < pool.count(); ++i)
        reaches[i] = cascade.passesall(pool.features(i), pool.norm[i]);
    StageWindows w;
    w.positives = &pool;
    int trainpool = 0, heldpool = 0;
    for (int i = 0; i < pool.count(); ++i) {
        (pool.info[i].heldout ? heldpool : trainpool)++;
        // Held-out positives are kept whatever their source; --without drops only training
        // positives. Positives that fail an earlier stage are dropped from both.
        if (reaches[i] && (pool.info[i].heldout || pool.info[i].source != skipsource))
            (pool.info[i].heldout ? w.heldrows : w.trainrows).push_back(i);
    }
    const int trainreaching = static_cast<int>(w.trainrows.size());
    // Keeps the topk windows per face canvas, ranked by their margins on the cascade. The held-out
    // choice goes to heldbest, and heldrows keeps every reaching held-out window.
    if (topk > 0) {
        w.trainrows = topwindowspercanvas(pool, w.trainrows, cascademargins(cascade, pool, w.trainrows), topk);
        w.heldbest = topwindowspercanvas(pool, w.heldrows, cascademargins(cascade, pool, w.heldrows), topk);
    }
    const int selected = static_cast<int>(w.trainrows.size());
    // Subsamples evenly across the selection: index i * selected / maxpositives. Example: selected
    // 10 and maxpositives 4 take indices 0, 2, 5 and 7.
    if (maxpositives > 0 && maxpositives < selected) {
        std::vector<int> some;
        for (int i = 0; i < maxpositives; ++i)
            some.push_back(w.trainrows[static_cast<size_t>(i) * selected / maxpositives]);
        w.trainrows.swap(some);
    }

    // Negatives that reach this stage, from the cache or a fresh scan.
    scan.wanted = negatives > 0 ? negatives : static_cast<int>(w.trainrows.size());
    char name[64];
    std::snprintf(name, sizeof name, "/negatives-%02d", n);
    const std::string negpath = paths.work + name + ".bin", statspath = paths.work + name + ".txt";
    // The fingerprint covers the data, the scan options and the earlier tables, so retraining any
    // earlier stage invalidates this cache.
    const uint64_t negfp = scanfingerprint(paths.data, scan, tablesfingerprint(before));
    WindowSet negs;
    ScanStats scanstats;
    const auto scanstart = std::chrono::steady_clock::now();
    // A failed load with an empty error means there is no usable cache and a fresh scan follows; a
    // load that reports an error is fatal. Missing stats also force a rescan.
    bool cached = loadwindows(negpath, negs, negfp, error) && loadscanstats(statspath, scanstats);
    if (!error.empty()) {
        std::fprintf(stderr, "train stage %d: %s\n", n, error.c_str());
        return 1;
    }
    if (!cached) {
        std::printf("scanning negatives for stage %d ...\n", n);
        std::fflush(stdout);
        if (!scannegatives(paths.data, before, scan, negs, scanstats, error) || !makefolder(paths.work) ||
            !savewindows(negpath, negs, negfp, error)) {
            std::fprintf(stderr, "train stage %d: %s\n", n, error.c_str());
            return 1;
        }
        savescanstats(statspath, scanstats);
    }
    // Windows on parts of the annotated faces, added to the photo negatives.
    WindowSet parts;
    ScanStats partstats;
    if (partnegatives > 0) {
        std::snprintf(name, sizeof name, "/partnegatives-%02d", n);
        const std::string partpath = paths.work + name + ".bin", partstatspath = paths.work + name + ".txt";
        const uint64_t partfp = partfingerprint(paths.data, scan, partnegatives, tablesfingerprint(before));
        // Same cache rule as the photo negatives, under its own fingerprint, which also covers the
        // part count.
        if (!(loadwindows(partpath, parts, partfp, error) && loadscanstats(partstatspath, partstats))) {
            if (!error.empty() || !scanpartnegatives(paths.data, before, scan, partnegatives, parts, partstats, error) ||
                !makefolder(paths.work) || !savewindows(partpath, parts, partfp, error)) {
                std::fprintf(stderr, "train stage %d: %s\n", n, error.c_str());
                return 1;
            }
            savescanstats(partstatspath, partstats);
        }
        // Part windows join negs only after both caches are saved, so each cache file holds just
        // its own windows.
        negs.append(parts);
    }
    const double scanseconds = seconds(scanstart);
    // What the scan kept must pass the earlier stages as computed from its
    // features: the two ways of running the cascade agree bit for bit.
    int disagree = 0;
#pragma omp parallel for reduction(+ : disagree)
    // Counted in parallel with a reduction. One disagreeing window aborts, since training on
    // negatives the real cascade would reject would misplace the stage.
    for (int i = 0; i < negs.count(); ++i)
        disagree += !cascade.passesall(negs.features(i), negs.norm[i]);
    if (disagree > 0) {
        std::fprintf(stderr, "train stage %d: %d negatives fail the earlier stages when scored from features\n", n,
                     disagree);
        return 1;
    }
    for (int i = 0; i < negs.count(); ++i)
        w.negrows.push_back(i);
    w.negatives = &negs;
    if (!before.empty())
        w.previous = before.back().rows;
    // The share of scanned windows that survived the earlier stages, or 0 when the stats record
    // none.
    const double fpbefore = scanstats.windows > 0 ? static_cast<double>(scanstats.survivors) / scanstats.windows : 0;
    std::printf("stage %d: %d of %d training positives and %d of %d held-out ones reach it; training on %d; "
                "%d negatives (%d of %d scans, %lld windows, %lld survivors: %.3g per window)%s\n",
                n, trainreaching, trainpool, static_cast<int>(w.heldrows.size()), heldpool,
                static_cast<int>(w.trainrows.size()), negs.count(), scanstats.scans, scanstats.scanstotal,
                scanstats.windows, scanstats.survivors, fpbefore, cached ? " (cached)" : "");
    std::fflush(stdout);

    StageFit result;
    if (!fitstage(*profile, w, fit, result, error, stdout)) {
        std::fprintf(stderr, "train stage %d: %s\n", n, error.c_str());
        return 1;
    }

    // The held-out yardstick of the finished stage.
    FeatureStage finished;
    // Built at fit.target, the level the fit calibrated to, so for stage 24 it includes dgate.
    makefeaturestage(result.table.data(), static_cast<int>(result.table.size()), fit.target, finished);
    Yardstick yard;
    std::snprintf(name, sizeof name, "/heldout-negatives-%02d.bin", n);
    if (!measureyardstick(pool, cascade, finished, paths.data, before, scan, paths.work + name, yard, error)) {
        std::fprintf(stderr, "train stage %d: %s\n", n, error.c_str());
        return 1;
    }

    const std::string source = stagesourcepath(paths.out, n);
    makefolder(paths.out + "/detector");
    // The source keeps profile->cutoff, without dgate, in the same form as a compiled-in table.
    if (!writetextfile(source, formatstagesource(n, result.table, profile->cutoff))) {
        std::fprintf(stderr, "train stage %d: cannot write %s\n", n, source.c_str());
        return 1;
    }
    const double total = seconds(started);
    std::snprintf(name, sizeof name, "/stage%02d.txt", n);
    const std::string logpath = paths.logs + name;
    makefolder(paths.logs);
    FILE* log = std::fopen(logpath.c_str(), "w");
    if (!log) {
        std::fprintf(stderr, "train stage %d: cannot write %s\n", n, logpath.c_str());
        return 1;
    }
    std::fprintf(log, "stage %d: %d rows, cutoff %d\n", n, profile->nrows, profile->cutoff);
    std::fprintf(log, "options:%s\n", optionline(o).c_str());
    std::fprintf(log, "seed %" PRIu64 "\n", pooloptions.seed);
    for (const LoadedStage& s : before)
        std::fprintf(log, "stage %d table: %s\n", s.stage, s.origin.c_str());
    std::fprintf(log, "positives: pool %d training + %d held out; reaching this stage %d + %d; trained on %d",
                 trainpool, heldpool, trainreaching, static_cast<int>(w.heldrows.size()),
                 static_cast<int>(w.trainrows.size()));
    if (topk > 0)
        std::fprintf(log, " of the %d best %d per face canvas", selected, topk);
    std::fprintf(log, "\n");
    std::fprintf(log, "negatives: %d kept from %d of %d scans; %lld windows scanned, %lld reached this stage\n",
                 negs.count(), scanstats.scans, scanstats.scanstotal, scanstats.windows, scanstats.survivors);
    if (partnegatives > 0)
        std::fprintf(log, "of them on parts of annotated faces: %d, from %d of %d scans of the whole photos "
                     "(%lld windows scanned, %lld on face parts)\n", parts.count(), partstats.scans,
                     partstats.scanstotal, partstats.windows, partstats.survivors);
    std::fprintf(log, "false positives per window before this stage: %.4g\n", fpbefore);
    std::fprintf(log, "hit rate: held out %.4f, training %.4f; faces keeping 2 windows: held out %.4f, "
                 "training %.4f (target %.4f %s)\n",
                 result.heldhit, result.trainhit, result.heldfacehit, result.trainfacehit, fit.hitrate,
                 fit.perface ? "of faces" : "of windows");
    std::fprintf(log, "carried from the previous stage: %d rows\n", result.boost.carried);
    if (fit.carrylevels > 0)
        std::fprintf(log, "votes shrunk by their carry-over to held-out faces: %d rows of dlevels below %d, mean "
                     "factor %.4f\n", result.carryrows, fit.carrylevels, result.carryfactor);
    std::fprintf(log, "%s", formatyardstick(yard).c_str());
    // The rate after this stage is the rate before it times the share of negatives passing.
    // Example: 1e-4 and 0.3 give 3e-5.
    std::fprintf(log, "negatives passing this stage: %.4f; false positives per window after it: %.4g\n",
                 result.negpass, fpbefore * result.negpass);
    std::fprintf(log, "calibration: level %d moved onto %d (shift %lld)\n", result.level, fit.target, result.shift);
    std::fprintf(log, "training negatives passing at other levels (held-out faces keeping 2 windows: share passing):");
    for (const auto& t : result.tradeoff)
        std::fprintf(log, " %.3f: %.4f", t.first, t.second);
    std::fprintf(log, "\n");
    std::fprintf(log, "seconds: negatives %.0f%s, boosting %.0f, total %.0f; peak memory %ld MB\n", scanseconds,
                 cached ? " (cached)" : "", result.seconds, total, peakmegabytes());
    std::fprintf(log, "Z of every 100th round:");
    // Rounds 100, 200 and so on, at indices 99, 199 and so on. Fewer than 100 rounds print none.
    for (size_t i = 99; i < result.boost.z.size(); i += 100)
        std::fprintf(log, " %.4f", result.boost.z[i]);
    std::fprintf(log, "\n\n%s", formatcheck(result.check).c_str());
    std::fclose(log);

    std::printf("stage %d written to %s (log %s)\n", n, source.c_str(), logpath.c_str());
    std::printf("%s", formatyardstick(yard).c_str());
    std::printf("held-out hit rate %.4f, training %.4f; negatives passing %.4f; "
                "false positives per window %.3g -> %.3g; boosting %.0f s, total %.0f s, peak %ld MB\n",
                result.heldhit, result.trainhit, result.negpass, fpbefore, fpbefore * result.negpass,
                result.seconds, total, peakmegabytes());
    // Stage 24 already has a run function taking only its table; the other stages need a wrapper
    // matching the stage list's signature.
    if (n == 24)
        std::printf("to switch it on, add to detector/stagelist.cpp:  {24, &stage24table, stage24},\n");
    else
        std::printf("to switch it on, add to detector/stagelist.cpp:\n"
                    "  static void runstage%d(Blobspace* bs, DetectionList* list, int) { stage%d(bs, list); }\n"
                    "  {%d, &stage%dtable, runstage%d},\n",
                    n, n, n, n, n);
    return 0;
}

// Checks the source last written for stage n against its profile. Returns 0 only when the check
// passes; a file that cannot be read reports "cannot read" because it leaves the error empty.
int checkcommand(const Options& o)
{
    const Paths paths = readpaths(o);
    const int n = static_cast<int>(o.integer("stage", 0));
    if (unknownoptions(o))
        return 2;
    const StageProfile* profile = findprofile(n);
    if (!profile) {
        std::fprintf(stderr, "train check: no profile for stage %d\n", n);
        return 2;
    }
    const std::string path = stagesourcepath(paths.out, n);
    std::string text, error;
    std::vector<Stump> rows;
    int cutoff = 0;
    if (!readtextfile(path, text) || !parsestagesource(text, n, rows, cutoff, error)) {
        std::fprintf(stderr, "train check: %s: %s\n", path.c_str(), error.empty() ? "cannot read" : error.c_str());
        return 1;
    }
    const StageCheck c = checkstage(*profile, rows.data(), static_cast<int>(rows.size()), cutoff);
    std::printf("%s", formatcheck(c).c_str());
    return c.passed ? 0 : 1;
}
