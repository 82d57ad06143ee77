// cascade_profile: where a detection spends its time, stage by stage, on the
// benchmark photo sets (the same tiles of real photos at three sizes). Prints
// one markdown table per size.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/benchphotosets.h"
#include "detector/evaluator/evaluator.h"
#include "cascadeprofile.h"
#include "profiletable.h"

namespace {

// The default shown for --data is spliced in at compile time from the TOVRINAL_DATA_DEFAULT macro;
// a rejected option prints this text after the error.
const char* const usage =
    "usage: cascade_profile [--data DIR] [--repetitions N]\n"
    "  --data DIR         data folder holding validation/caltech.csv\n"
    "                     (default " TOVRINAL_DATA_DEFAULT ")\n"
    "  --repetitions N    runs over each photo set; the median time counts (default 9)\n";

// The median profile of repetitions runs over every image of the set.
std::vector<PartTally> profileset(const BenchSet& set, int repetitions)
{
    // Lists sized as the detector sizes them for this image size.
    PartLists lists(*buildpyramid(set.views.front().data(), set.height, set.width));
    // Each entry is one complete pass over all images of the set, so with 9 repetitions the median
    // is taken over 9 sums per part.
    std::vector<std::vector<PartTally>> runs;
    for (int r = 0; r < repetitions; ++r) {
        // Fresh zeroed tallies each repetition, so a run's sums cover only its own pass, while the
        // same lists serve every image and every run.
        std::vector<PartTally> parts = cascadeparts();
        for (const std::vector<unsigned char>& view : set.views)
            profiledetection(view.data(), set.height, set.width, lists, parts);
        runs.push_back(parts);
    }
    return medianprofile(runs);
}

}  // namespace

int main(int argc, char** argv)
{
    std::string data = TOVRINAL_DATA_DEFAULT;
    std::string error, note;
    if (!takedataflag(argc, argv, data, error)) {
        std::fprintf(stderr, "cascade_profile: %s\n%s", error.c_str(), usage);
        return 2;
    }
    // Accepted values are 1 to 1000; the strtol end check rejects trailing text such as 9x, and
    // --repetitions given last, with no value, falls through to the error below.
    int repetitions = 9;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            std::printf("%s", usage);
            return 0;
        }
        if (arg == "--repetitions" && i + 1 < argc) {
            char* end = nullptr;
            const long n = std::strtol(argv[++i], &end, 10);
            if (*end == '\0' && n >= 1 && n <= 1000) {
                repetitions = static_cast<int>(n);
                continue;
            }
        }
        // Any argument not handled above, including an out-of-range count, ends the program with
        // status 2.
        std::fprintf(stderr, "cascade_profile: cannot use %s\n%s", arg.c_str(), usage);
        return 2;
    }

    std::vector<BenchSet> sets;
    if (!loadbenchsets(data, sets, note, error)) {
        std::fprintf(stderr, "cascade_profile: %s\n", error.c_str());
        return 1;
    }
    std::printf("# Time profile of the detection\n\n");
    // A non-empty note from loadbenchsets replaces the photo line.
    if (note.empty())
        std::printf("Photos: tiles of the validation photos in %s/validation.\n", data.c_str());
    else
        std::printf("**Note:** %s.\n", note.c_str());
    std::printf("Thresholds 0 (the plug-in's defaults); times are the median of %d runs over each set.\n"
                "Stage evaluator: %s; each stage also runs with the scalar evaluator from the same "
                "list, in the same run.\n",
                repetitions, evaluatorname(fastestevaluator()));
    for (const BenchSet& set : sets) {
        // images == 1 picks the singular in the heading, e.g. (1 image) against (4 images).
        const int images = static_cast<int>(set.views.size());
        std::printf("\n## %d x %d (%d image%s)\n\n%s", set.width, set.height, images,
                    images == 1 ? "" : "s",
                    profiletable(profileset(set, repetitions), images).c_str());
        // Flushed per set so each table appears as soon as that size is profiled, before the next
        // set starts.
        std::fflush(stdout);
    }
    return 0;
}
