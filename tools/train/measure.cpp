// The measure command: how often windows at a grid of placements on held-out
// faces pass stages 1 .. k, to find the geometry that the stages expect.

#include <cmath>
#include <cstdio>

#include "cascadetables.h"
#include "commands.h"
#include "settings.h"

namespace {

// Measures, for each cell of a placement grid (ratio, down, side), what share of windows rendered
// from held-out faces pass the first k loaded stages, then prints one table per side value and the
// best cell. Faces are filtered by their mouth's sideways offset and thinned to an evenly spaced
// subset. Each face gets a private copy of the grid, so the parallel loop writes without sharing,
// and the copies are summed into the grid afterwards. Per cell, passed[j] is cumulative: a window
// passing three stages counts in passed[0], passed[1] and passed[2].
struct Cell {
    FacePlacement place;
    std::vector<long long> passed;  // [j]: windows passing stages 1 .. j + 1
    long long windows = 0;
};

}  // namespace

int measurecommand(const Options& o)
{
    const Paths paths = readpaths(o);
    const int k = static_cast<int>(o.integer("stages", 4));
    const int maxfaces = static_cast<int>(o.integer("faces", 400));
    const int fixedlevel = static_cast<int>(o.integer("level", -1));
    const int toplevel = static_cast<int>(o.integer("maxlevel", 4));
    const std::vector<double> ratios = o.reals("ratios", {1.8, 1.9, 2.0, 2.1, 2.2, 2.3, 2.4, 2.5, 2.6, 2.7, 2.8});
    const std::vector<double> downs = o.reals("downs", {0.3, 0.4, 0.5, 0.55, 0.6, 0.65, 0.7, 0.8, 0.9});
    const std::vector<double> sides = o.reals("sides", {0.0});
    const double maxsideways = o.real("maxsideways", 0.3);
    // Every option must be read above this check, since unread() lists the names not yet asked
    // for. A misspelt option exits with status 2 before anything is loaded.
    if (!o.unread().empty()) {
        std::fprintf(stderr, "train measure: unknown option --%s\n", o.unread()[0].c_str());
        return 2;
    }
    std::string error;
    std::vector<LoadedStage> stages;
    FeatureCascade cascade;
    if (!loadstages(k, paths.root, stages, error) || !makefeaturecascade(stages, cascade, error)) {
        std::fprintf(stderr, "train measure: %s\n", error.c_str());
        return 1;
    }
    std::vector<FaceRecord> all, faces;
    if (!loadfaces(paths.data, all, error)) {
        std::fprintf(stderr, "train measure: %s\n", error.c_str());
        return 1;
    }
    for (const FaceRecord& f : all)
        if (f.heldout && std::fabs(mouthsideways(f)) <= maxsideways)
            faces.push_back(f);
    // Picks evenly spaced faces at index i * size / maxfaces. With 1000 faces and 400 wanted, the
    // indices run 0, 2, 5, 7, 10, and so on. A maxfaces of 0 or less keeps every face.
    if (maxfaces > 0 && maxfaces < static_cast<int>(faces.size())) {
        std::vector<FaceRecord> some;
        for (int i = 0; i < maxfaces; ++i)
            some.push_back(faces[static_cast<size_t>(i) * faces.size() / maxfaces]);
        faces.swap(some);
    }

    std::vector<Cell> cells;
    for (double r : ratios)
        for (double d : downs)
            for (double s : sides) {
                Cell c;
                c.place = {r, d, s};
                c.passed.assign(k, 0);
                cells.push_back(c);
            }
    const int nf = static_cast<int>(faces.size());
    std::vector<std::vector<Cell>> perface(nf, cells);
#pragma omp parallel for schedule(dynamic, 4)
    for (int i = 0; i < nf; ++i) {
        Photo photo;
        std::string err;
        // A photo that fails to load leaves its cells at zero windows, but it still counts in nf
        // and in the header's face count.
        if (!loadphoto(faces[i].path, photo, err))
            continue;
        std::vector<short> features(featurecount);
        for (Cell& c : perface[i]) {
            // Without a fixed level, faces cycle through levels 0 .. toplevel; with toplevel 4,
            // face 7 renders at level 2.
            RenderPlan plan{fixedlevel >= 0 ? fixedlevel : i % (toplevel + 1), c.place, 0.0, false, 1.0, 0.0};
            FaceSample s;
            int norm = 0;
            // Windows that fail to render, fall outside the frame or fail feature sampling do not
            // count in windows at all.
            if (!renderface(photo, faces[i], plan, s) || !s.inframe || !samplefeatures(s, norm, features.data()))
                continue;
            ++c.windows;
            const int passed = cascade.passed(features.data(), norm);
            for (int j = 0; j < passed && j < k; ++j)
                ++c.passed[j];
        }
    }
    for (int i = 0; i < nf; ++i)
        for (size_t c = 0; c < cells.size(); ++c) {
            cells[c].windows += perface[i][c].windows;
            for (int j = 0; j < k; ++j)
                cells[c].passed[j] += perface[i][c].passed[j];
        }

    std::printf("share of windows passing stages 1 .. %d on %d held-out faces (levels %s)\n", k, nf,
                fixedlevel >= 0 ? std::to_string(fixedlevel).c_str() : ("0 .. " + std::to_string(toplevel)).c_str());
    for (double s : sides) {
        std::printf("\nside %.2f; rows: window width / eye distance; columns: centre below the eye midpoint\n", s);
        std::printf("ratio ");
        for (double d : downs)
            std::printf(" %6.2f", d);
        std::printf("\n");
        for (double r : ratios) {
            std::printf("%5.2f ", r);
            for (double d : downs)
                for (const Cell& c : cells)
                    if (c.place.ratio == r && c.place.down == d && c.place.side == s)
                        std::printf(" %6.3f", c.windows ? static_cast<double>(c.passed[k - 1]) / c.windows : 0.0);
            std::printf("\n");
        }
    }
    const Cell* best = nullptr;
    for (const Cell& c : cells)
        if (c.windows && (!best || c.passed[k - 1] * best->windows > best->passed[k - 1] * c.windows))
            best = &c;
    if (best) {
        std::printf("\nbest: ratio %.2f, down %.2f, side %.2f; passing stages 1 .. j:", best->place.ratio,
                    best->place.down, best->place.side);
        for (int j = 0; j < k; ++j)
            std::printf(" %.3f", static_cast<double>(best->passed[j]) / best->windows);
        std::printf("  (%lld windows)\n", best->windows);
    }
    return 0;
}
