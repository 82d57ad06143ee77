#include "benchphotosets.h"

#include <cstring>

#include "tools/photo/photoset.h"

const std::vector<BenchSize>& benchsizes()
{
    static const std::vector<BenchSize> sizes = {{320, 240, 16}, {640, 480, 4}, {1280, 960, 1}};
    return sizes;
}

bool takedataflag(int& argc, char** argv, std::string& data, std::string& error)
{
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
    argv[argc] = nullptr;
    return true;
}

namespace {

bool buildsets(const std::vector<std::string>& sources, std::vector<BenchSet>& sets,
               std::string& error)
{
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
    const std::vector<std::string> photos = csvphotopaths(data + "/validation/caltech.csv", why);
    if (!photos.empty() && buildsets(photos, sets, why))
        return true;

    const std::string sample = std::string(TOVRINAL_SOURCE_DIR) + "/tools/sample/astronaut.pgm";
    if (!buildsets({sample}, sets, error))
        return false;
    note = "no validation photos (" + why + "): every tile is the sample photo " + sample +
           ", so these figures are not the real-photo ones";
    return true;
}
