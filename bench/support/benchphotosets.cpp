/*
 * Takes the --data flag from the command line and builds the benchmark image sets. loadbenchsets
 * lists the validation sources and turns each size's photos into pyramid views through buildsets.
 * When the sources or photos fail, it falls back to the sample photo alone and sets a note.
 */
#include "benchphotosets.h"

#include <cstring>

#include "tools/photo/photoset.h"

bool takedataflag(int& argc, char** argv, std::string& data, std::string& error)
{
    // argv is compacted in place, with kept counting the arguments copied back after the program
    // name. When --data appears more than once, the last one wins.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--data") == 0) {
            if (i + 1 == argc) {
                error = "--data needs a folder";
                return false;
            }
            data = argv[++i];
        } else if (std::strncmp(argv[i], "--data=", 7) == 0) {
            data = argv[i] + 7;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    // Writing argv[argc] stays within the array, because the compacted count never exceeds the
    // original one.
    argv[argc] = nullptr;
    return true;
}

namespace {

bool buildsets(const std::vector<std::string>& sources, std::vector<BenchSet>& sets,
               std::string& error)
{
    // The list is cleared first, so a failure partway through leaves only the sizes built before
    // it.
    sets.clear();
    for (const BenchSize& size : benchsizes()) {
        std::vector<Photo> photos;
        if (!benchphotos(sources, size.width, size.height, size.count, photos, error))
            return false;
        BenchSet set{size.width, size.height, {}};
        for (const Photo& p : photos)
            set.views.push_back(pyramidview(p, false));
        sets.push_back(std::move(set));
    }
    return true;
}

}  // namespace

bool loadbenchsets(const std::string& data, std::vector<BenchSet>& sets, std::string& note,
                   std::string& error)
{
    note.clear();
    std::string why;
    const std::vector<std::string> sources = benchsources(data, why);
    // buildsets runs only when listing the sources gave no reason to stop. If it fails, its
    // message goes into why, which the note then quotes.
    if (why.empty() && buildsets(sources, sets, why))
        return true;

    // The sample photo alone, also when the listed photos cannot be read.
    const std::string sample = samplephotopath();
    if (!buildsets({sample}, sets, error))
        return false;
    note = "no validation photos (" + why + "): every tile is the sample photo " + sample +
           ", so these figures are not the real-photo ones";
    return true;
}
