// heldoutwindows: how many windows the stages keep on the held-out face
// canvases of the cached positive pool, stage by stage, by face set and by
// the level of the canvas's windows (the face's size in the scan). It only
// reads the pool: when the cache in the work folder was made with other
// options than those given, it says so and stops.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cascadetables.h"
#include "facerender.h"
#include "settings.h"

namespace {

// Printed on a parse error or --help.
const char usage[] =
    "usage: heldoutwindows [--work DIR] [--data DIR] [--root DIR] [pool options]\n"
    "  the pool options are those the pool in the work folder was made with\n"
    "  (train pool ...); stages 2 to 24 as train reads them below --root\n";

// A group of table rows by the smallest window level of a canvas.
struct Band {
    const char* name;
    int low, high;  // window levels, both included
};

// Windows from the 300W source count as whole photos, and all others as crops.
bool isphoto(const WindowInfo& w)
{
    return w.source == source_300w;
}

constexpr int dlevels = 10;

// The votes of a stage's rows for one window, summed per dlevel.
std::vector<long> dlevelvotes(const FeatureStage& stage, const short* features, int norm)
{
    // One sum per dlevel. Their total equals featurescore for the same window.
    std::vector<long> sums(dlevels, 0);
    for (size_t r = 0; r < stage.feature.size(); ++r)
        sums[featureposition(stage.feature[r]).dlevel] +=
            stumpholds(features[stage.feature[r]], norm, stage.thresh[r]) ? stage.above[r]
                                                                         : stage.below[r];
    return sums;
}

}  // namespace

int main(int argc, char** argv)
{
    // "heldoutwindows" is inserted after the program name, so parseoptions reads it as the command
    // and the real arguments as its options.
    std::vector<char*> args = {argv[0], const_cast<char*>("heldoutwindows")};
    args.insert(args.end(), argv + 1, argv + argc);
    Options o;
    std::string error;
    if (!parseoptions(static_cast<int>(args.size()), args.data(), o, error) || o.has("help")) {
        std::fprintf(stderr, "%s%s", error.empty() ? "" : (error + "\n").c_str(), usage);
        // --help alone exits with 0, and a parse error exits with 1.
        return error.empty() ? 0 : 1;
    }
    const Paths paths = readpaths(o);
    const PoolOptions pool = readpool(o);
    WindowSet windows;
    const std::string path = paths.work + "/positives.bin";
    // The cache loads only if its fingerprint matches the one made from the data folder and the
    // pool options given now. Otherwise the tool stops.
    if (!loadwindows(path, windows, poolfingerprint(paths.data, pool), error)) {
        std::fprintf(stderr, "heldoutwindows: no pool made with these options in %s%s\n",
                     path.c_str(), error.empty() ? "" : (": " + error).c_str());
        return 1;
    }
    std::vector<LoadedStage> stages;
    FeatureCascade cascade;
    // Stages up to 24 are loaded and recast onto feature indices, so they can be scored from the
    // cached features.
    if (!loadstages(24, paths.root, stages, error) || !makefeaturecascade(stages, cascade, error)) {
        std::fprintf(stderr, "heldoutwindows: %s\n", error.c_str());
        return 1;
    }
    // Unknown options are only reported, after the loading. The run goes on.
    for (const std::string& name : o.unread())
        std::fprintf(stderr, "heldoutwindows: unknown option --%s\n", name.c_str());

    std::vector<int> heldout;
    for (int i = 0; i < windows.count(); ++i)
        if (windows.info[i].heldout)
            heldout.push_back(i);
    // Each group holds positions into heldout rather than window indices, which is why heldout[j]
    // is taken below.
    const std::vector<std::vector<int>> canvases = canvasgroups(windows, heldout);
    // The cascade begins at stage 2, so n stages make the last stage number n + 1. For example, 23
    // stages give 24.
    const int last = 1 + static_cast<int>(cascade.stages.size());
    // Per canvas: its set, its smallest window level, and per stage the
    // windows that pass every stage up to it.
    struct Canvas {
        bool photo;
        int level;
        std::vector<int> alive;
        int best = -1;  // the window that scores highest in the last stage, of those reaching it
        int bestscore = 0;
    };
    std::vector<Canvas> all(canvases.size());
#pragma omp parallel for schedule(dynamic)
    for (long c = 0; c < static_cast<long>(canvases.size()); ++c) {
        Canvas& k = all[c];
        // alive[s] for s from 1 to last; index 0 is never counted.
        k.alive.assign(last + 1, 0);
        // The 99 start lets the first window's level replace it.
        k.level = 99;
        for (int j : canvases[c]) {
            const int i = heldout[j];
            const WindowInfo& w = windows.info[i];
            // Set again by every window, so the canvas takes its last window's source.
            k.photo = isphoto(w);
            k.level = std::min(k.level, w.level);
            // A window that passed k stages is counted in alive[1] to alive[k].
            const int passed = cascade.passed(windows.features(i), windows.norm[i]);
            for (int s = 1; s <= passed; ++s)
                ++k.alive[s];
            // Passing every stage before the last means reaching it, where the window competes for
            // the canvas's best score.
            if (passed >= last - 1) {
                const int score =
                    featurescore(cascade.stages.back(), windows.features(i), windows.norm[i]);
                if (k.best < 0 || score > k.bestscore) {
                    k.best = i;
                    k.bestscore = score;
                }
            }
        }
    }

    // 99 closes the last band over every larger level.
    const Band bands[] = {{"0-2", 0, 2}, {"3-4", 3, 4}, {"5", 5, 5}, {"6 and more", 6, 99}};
    const int shown[] = {4, 8, 12, 13, 16, 20, 23, 24};
    std::printf("Held-out face canvases of %s (%d windows, at most %d per canvas), stages 2 to "
                "24 from %s (stage 24 at dthresh 0)\n\n",
                path.c_str(), static_cast<int>(heldout.size()), pool.perface, paths.root.c_str());
    std::printf("| faces | window level | eye distance (px) | canvases | stage | windows (mean) | two "
                "or more |\n|---|---|---|---:|---:|---:|---:|\n");
    for (int photo = 0; photo < 2; ++photo)
        for (const Band& b : bands) {
            std::vector<const Canvas*> in;
            for (const Canvas& k : all)
                if (k.photo == (photo != 0) && k.level >= b.low && k.level <= b.high)
                    in.push_back(&k);
            if (in.empty())
                continue;
            // The eye distances at which a band's windows fit the expected placement: window width
            // over ratio. With a half-size of 12 and ratio 2.25, that is 24 / 2.25 ≈ 10.7 px. The
            // upper end caps the level at 7.
            const double lo = 2.0 * windowhalf(b.low) / pool.match.centre.ratio;
            const double hi = 2.0 * windowhalf(std::min(b.high, 7)) / pool.match.centre.ratio;
            for (int s : shown) {
                long sum = 0, two = 0;
                for (const Canvas* k : in) {
                    sum += k->alive[s];
                    // Canvases where at least two windows are still alive at stage s.
                    two += k->alive[s] >= 2;
                }
                std::printf("| %s | %s | %.0f-%.0f | %zu | %d | %.1f | %.1f %% |\n",
                            photo ? "whole photos" : "crops", b.name, lo, hi, in.size(), s,
                            static_cast<double>(sum) / in.size(), 100.0 * two / in.size());
            }
        }

    // Where the last stage's score of each face's best window comes from.
    const FeatureStage& final = cascade.stages.back();
    std::printf("\nThe best window of each canvas in stage %d (of those reaching it): mean margin and mean "
                "votes per dlevel\n\n| faces | canvases | margin |",
                last);
    for (int d = 0; d < dlevels; ++d)
        std::printf(" dlevel %d |", d);
    std::printf("\n|---|---:|---:|");
    for (int d = 0; d < dlevels; ++d)
        std::printf("---:|");
    std::printf("\n");
    for (int photo = 0; photo < 2; ++photo) {
        std::vector<double> sums(dlevels, 0);
        double margin = 0;
        long n = 0;
        for (const Canvas& k : all) {
            if (k.photo != (photo != 0) || k.best < 0)
                continue;
            const std::vector<long> v = dlevelvotes(final, windows.features(k.best), windows.norm[k.best]);
            for (int d = 0; d < dlevels; ++d)
                sums[d] += v[d];
            // The best window only has to reach the last stage, not pass it, so the margin may be
            // negative.
            margin += k.bestscore - final.cutoff;
            ++n;
        }
        // A face set with no canvas reaching the last stage prints no row.
        if (n == 0)
            continue;
        std::printf("| %s | %ld | %.0f |", photo ? "whole photos" : "crops", n, margin / n);
        for (int d = 0; d < dlevels; ++d)
            std::printf(" %.0f |", sums[d] / n);
        std::printf("\n");
    }
    return 0;
}
