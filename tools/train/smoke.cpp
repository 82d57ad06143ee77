// The smoke command: a small stage of a made-up shape, trained end to end into
// a scratch folder and read back through the checker. It uses a few real faces
// and photos when the data folder is there, made-up windows otherwise.

#include <cmath>
#include <cstdio>
#include <sys/stat.h>

#include "cascadetables.h"
#include "commands.h"
#include "rng.h"
#include "settings.h"
#include "smokeprofile.h"
#include "tablesource.h"

namespace {

// Windows whose values are noise except at a few positions, where the
// positives lean one way.
void syntheticwindows(uint64_t seed, int npos, int nneg, WindowSet& pos, WindowSet& neg)
{
    // The marked positions and their signs are drawn first from the seeded stream, so a seed
    // always gives the same 40 marks. A position can be drawn more than once; it then gets every
    // lean drawn for it, one after another.
    Random rng(seed);
    int marked[40];
    double lean[40];
    for (int k = 0; k < 40; ++k) {
        marked[k] = rng.below(featurecount);
        lean[k] = rng.uniform() < 0.5 ? -1.0 : 1.0;
    }
    std::vector<short> f(featurecount);
    for (int i = 0; i < npos + nneg; ++i) {
        const bool p = i < npos;
        // norm is in [2600, 8599], so sigma runs from about 40.6 to about 134.4.
        const int norm = 2600 + rng.below(6000);
        const double sigma = norm / 64.0;
        for (int k = 0; k < featurecount; ++k) {
            // A sum of uniforms: near-normal noise.
            const double g = rng.uniform() + rng.uniform() + rng.uniform() - 1.5;
            // Three uniforms minus 1.5 have mean 0 and standard deviation 0.5, so g * sigma * 2
            // has a standard deviation of sigma. The values stay within ±3 sigma, at most about
            // ±403, which fits a short. For example, norm 6400 gives sigma 100.
            f[k] = static_cast<short>(std::lround(g * sigma * 2));
        }
        // Only positives are pushed, by one sigma in the marked direction, and the result is
        // clamped to ±1020.
        if (p)
            for (int k = 0; k < 40; ++k)
                f[marked[k]] = static_cast<short>(std::max(-1020.0, std::min(1020.0, f[marked[k]] + lean[k] * sigma)));
        WindowInfo wi{source_synthetic, i, 0, 0, 10, 10, 0};
        (p ? pos : neg).add(wi, norm, f.data());
    }
}

// True for anything stat reaches, a file or a folder.
bool exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

}  // namespace

int smokecommand(const Options& o)
{
    Paths paths = readpaths(o);
    const uint64_t seed = static_cast<uint64_t>(o.integer("seed", 1));
    // Falls back to made-up windows whenever the faces list is absent, even without --synthetic.
    const bool synthetic = o.integer("synthetic", 0) != 0 || !exists(paths.data + "/faces/lfw.csv");
    // Every option the command uses must be read before this check: paths, seed and synthetic have
    // been read above. Anything left unread is rejected with exit code 2.
    if (!o.unread().empty()) {
        std::fprintf(stderr, "train smoke: unknown option --%s\n", o.unread()[0].c_str());
        return 2;
    }
    const StageProfile profile = smokeprofile();
    std::string error;
    WindowSet pos, neg;
    if (synthetic) {
        // 500 positives and 500 negatives from the one seed.
        syntheticwindows(seed, 500, 500, pos, neg);
        std::printf("smoke: made-up windows (%d positive, %d negative)\n", pos.count(), neg.count());
    } else {
        // A few real faces, and negatives from a few photos through stages 1 .. 4.
        PoolOptions po;
        po.seed = seed;
        po.maxfaces = 80;
        PoolStats ps;
        std::vector<LoadedStage> stages;
        FeatureCascade cascade;
        ScanOptions so;
        so.seed = seed;
        so.maxphotos = 16;
        so.wanted = 300;
        ScanStats ss;
        // The real path needs stages 1 to 4 loaded from root. A failure in any of the four calls
        // stops the chain and exits with 1, printing the shared error text.
        if (!buildpositivepool(paths.data, po, pos, ps, error) || !loadstages(4, paths.root, stages, error) ||
            !makefeaturecascade(stages, cascade, error) || !scannegatives(paths.data, stages, so, neg, ss, error)) {
            std::fprintf(stderr, "train smoke: %s\n", error.c_str());
            return 1;
        }
        std::printf("smoke: %d positive windows from %d faces; %d negatives from %d scans (%lld windows)\n",
                    pos.count(), ps.faces, neg.count(), ss.scans, ss.windows);
        // Each scanned negative must pass stages 1 to 4 again when scored from its stored features
        // and norm. This ties the stored features to what the scan actually judged.
        for (int i = 0; i < neg.count(); ++i)
            if (!cascade.passesall(neg.features(i), neg.norm[i])) {
                std::fprintf(stderr, "train smoke: a scanned negative fails stages 1 .. 4 from its features\n");
                return 1;
            }
    }
    StageWindows w;
    w.positives = &pos;
    w.negatives = &neg;
    // Every fourth positive is held out.
    for (int i = 0; i < pos.count(); ++i)
        (i % 4 == 0 ? w.heldrows : w.trainrows).push_back(i);
    // Every negative trains; none is held out.
    for (int i = 0; i < neg.count(); ++i)
        w.negrows.push_back(i);
    FitSettings fit;
    // The fit calibrates onto the profile's own cutoff, and the read-back table is checked against
    // that same cutoff below.
    fit.target = profile.cutoff;
    fit.boost.report = 0;
    StageFit result;
    if (!fitstage(profile, w, fit, result, error, stdout)) {
        std::fprintf(stderr, "train smoke: %s\n", error.c_str());
        return 1;
    }
    makefolder(paths.out + "/detector");
    const std::string path = stagesourcepath(paths.out, profile.stage);
    std::vector<Stump> back;
    int cutoff = 0;
    std::string text;
    // Writes the table as source, then reads the file back and parses it. The check therefore runs
    // on the text a build would compile, not on the table in memory.
    if (!writetextfile(path, formatstagesource(profile.stage, result.table, profile.cutoff)) ||
        !readtextfile(path, text) || !parsestagesource(text, profile.stage, back, cutoff, error)) {
        std::fprintf(stderr, "train smoke: %s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    const StageCheck check = checkstage(profile, back.data(), static_cast<int>(back.size()), cutoff);
    std::printf("%s", formatcheck(check).c_str());
    std::printf("smoke: %s, %d rows, held-out hit rate %.3f, training %.3f, negatives passing %.3f, %.1f s\n",
                path.c_str(), static_cast<int>(back.size()), result.heldhit, result.trainhit, result.negpass,
                result.seconds);
    // Fails when the checker rejects the read-back table or when 90% or more of the negatives
    // still pass the new stage.
    if (!check.passed || result.negpass >= 0.9)
        return 1;
    return 0;
}
