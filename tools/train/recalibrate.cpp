// The recalibrate command: a stage table changed after training (rows of one
// dlevel made near-neutral) is put back onto its cutoff by the calibration a
// trained stage gets, and measured on the held-out yardstick before and after.

#include <cstdio>

#include "commands.h"
#include "dlevelparts.h"
#include "detector/gates.h"
#include "settings.h"
#include "stagefit.h"
#include "tablesource.h"
#include "yardstick.h"

namespace {

struct Measured {
    Yardstick yard;
    DlevelParts faces, background;
};

// Builds the stage from table with the given cutoff, which fails when a row lies outside its
// dlevel's reach. Runs the yardstick, which also gathers the background windows, then splits the
// scores by dlevel over the held-out face rows and over every background window.
bool measure(const std::vector<Stump>& table, int target, const WindowSet& pool, const std::vector<int>& heldrows,
             const FeatureCascade& cascade, const Paths& paths, const std::vector<LoadedStage>& before,
             const ScanOptions& scan, const std::string& cachepath, Measured& out, std::string& error)
{
    FeatureStage stage;
    if (!makefeaturestage(table.data(), static_cast<int>(table.size()), target, stage)) {
        error = "a row lies outside the reach of its dlevel";
        return false;
    }
    WindowSet background;
    if (!measureyardstick(pool, cascade, stage, paths.data, before, scan, cachepath, out.yard, error, &background))
        return false;
    std::vector<int> all(background.count());
    for (int i = 0; i < background.count(); ++i)
        all[i] = i;
    out.faces = dlevelparts(table, pool, heldrows);
    out.background = dlevelparts(table, background, all);
    return true;
}

void report(const char* what, const std::vector<Stump>& table, const Measured& m)
{
    std::printf("%s\n%s%s", what, formatyardstick(m.yard).c_str(),
                formatdlevelparts(table, m.faces, m.background).c_str());
}

}  // namespace

int recalibratecommand(const Options& o)
{
    const Paths paths = readpaths(o);
    // With no --stage given, n stays 0 and is refused below as not a trained stage.
    const int n = static_cast<int>(o.integer("stage", 0));
    const PoolOptions pooloptions = readpool(o);
    const ScanOptions scan = readscan(o);
    FitSettings fit;
    fit.hitrate = o.real("hitrate", fit.hitrate);
    fit.perface = o.text("calibrate", "faces") != "windows";
    const int dgate = static_cast<int>(o.integer("dgate", decisiongate(0.0f)));
    const int neutral = static_cast<int>(o.integer("neutral", -1));
    const double neutralshare = o.real("neutralshare", 1.0);
    // Usage errors return 2, and failures while running return 1.
    if (unknownoptions(o))
        return 2;
    const StageProfile* profile = findprofile(n);
    if (!profile || n < 5) {
        std::fprintf(stderr, "train recalibrate: stage %d is not a trained stage\n", n);
        return 2;
    }
    // A --neutral of -1, the default, neutralises nothing.
    if (neutral >= dlevelcount || neutralshare < 0 || neutralshare > 1) {
        std::fprintf(stderr, "train recalibrate: --neutral takes a dlevel 0 .. 9, --neutralshare 0 .. 1\n");
        return 2;
    }
    // Only stage 24 adds the decision gate to its target.
    fit.target = profile->cutoff + (n == 24 ? dgate : 0);

    std::string error;
    std::vector<LoadedStage> stages;
    FeatureCascade cascade;
    WindowSet pool;
    if (!loadstages(n, paths.out, stages, error)) {
        std::fprintf(stderr, "train recalibrate %d: %s\n", n, error.c_str());
        return 1;
    }
    // The last loaded stage is the one being recalibrated; once it is popped, stages and cascade
    // hold only the stages before it.
    const LoadedStage given = stages.back();
    stages.pop_back();
    if (!makefeaturecascade(stages, cascade, error) || !positivepool(paths, pooloptions, pool, error)) {
        std::fprintf(stderr, "train recalibrate %d: %s\n", n, error.c_str());
        return 1;
    }
    StageWindows w;
    w.positives = &pool;
    std::vector<char> reaches(pool.count());
#pragma omp parallel for schedule(static)
    // Held-out pool windows that pass every earlier stage are marked in parallel, then collected
    // one by one, so heldrows stays ascending.
    for (int i = 0; i < pool.count(); ++i)
        reaches[i] = pool.info[i].heldout && cascade.passesall(pool.features(i), pool.norm[i]);
    for (int i = 0; i < pool.count(); ++i)
        if (reaches[i])
            w.heldrows.push_back(i);

    char name[64];
    // Both measurements share this cache, one per stage: stage 7 uses /heldout-negatives-07.bin.
    std::snprintf(name, sizeof name, "/heldout-negatives-%02d.bin", n);
    const std::string cachepath = paths.work + name;
    // The given table is measured at its own cutoff, not at the profile's.
    const int giventarget = given.cutoff + (n == 24 ? dgate : 0);
    Measured before, after;
    if (!measure(given.rows, giventarget, pool, w.heldrows, cascade, paths, stages, scan, cachepath, before, error)) {
        std::fprintf(stderr, "train recalibrate %d: %s\n", n, error.c_str());
        return 1;
    }
    std::printf("stage %d as given (%s), held-out faces reaching it: %d windows\n", n, given.origin.c_str(),
                static_cast<int>(w.heldrows.size()));
    report("", given.rows, before);

    std::vector<Stump> table = given.rows;
    // Rows marked fixed are passed to weakestrows with the table.
    const std::vector<char> fixed = fixedvoterows(*profile, static_cast<int>(table.size()));
    std::vector<int> chosen;
    // Without --neutral, chosen stays empty and the table is calibrated unchanged.
    if (neutral >= 0)
        chosen = weakestrows(table, fixed, neutral, neutralshare);
    for (int i : chosen)
        neutralise(table[i]);
    StageFit result;
    // The calibration moves the edited table onto fit.target, and the result is then measured like
    // the given stage.
    if (!calibratestage(*profile, table, w, fit, result, error)) {
        std::fprintf(stderr, "train recalibrate %d: %s\n", n, error.c_str());
        return 1;
    }
    if (!measure(result.table, fit.target, pool, w.heldrows, cascade, paths, stages, scan, cachepath, after,
                 error)) {
        std::fprintf(stderr, "train recalibrate %d: %s\n", n, error.c_str());
        return 1;
    }
    std::printf("\n%d rows of dlevel %d made neutral; calibration: level %d moved onto %d (shift %lld); held-out "
                "faces keeping 2 windows %.4f\n",
                static_cast<int>(chosen.size()), neutral, result.level, fit.target, result.shift,
                result.heldfacehit);
    report("", result.table, after);

    const std::string source = stagesourcepath(paths.out, n);
    makefolder(paths.out + "/detector");
    // The stage source is written with the profile's cutoff, which does not include the decision
    // gate added for stage 24.
    if (!writetextfile(source, formatstagesource(n, result.table, profile->cutoff))) {
        std::fprintf(stderr, "train recalibrate %d: cannot write %s\n", n, source.c_str());
        return 1;
    }
    std::printf("stage %d written to %s\n", n, source.c_str());
    return 0;
}
