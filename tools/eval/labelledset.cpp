/*
 * Loads a labelled set for an evaluation command. startcommand runs readcommandline and then
 * openset, and openset wraps loadset and the creation of the output folder, printing any error
 * under the command's name. loadset keeps labels and photos index-aligned, so photos[i] is decoded
 * from labels[i].file, and it fills the set's summary counts only after every photo has loaded.
 */
#include "labelledset.h"

#include <cstdio>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace {

// A path with no slash gives "."; for example "data/validation/caltech.csv" gives
// "data/validation".
std::string folderof(const std::string& path)
{
    std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

bool loadset(const Options& o, LabelledSet& set, std::string& error)
{
    std::vector<AnnotatedImage>& labels = set.labels;
    if (!readannotations(o.labels, labels, error))
        return false;
    // A negative limit means no limit. A limit of 3 on 10 images keeps the first 3, and a limit of
    // 0 leaves the set empty.
    if (o.limit >= 0 && (size_t)o.limit < labels.size())
        labels.resize(o.limit);
    const std::string imagedir = folderof(o.labels);
    // Each loop iteration writes only its own photo slot and its own error slot, so the parallel
    // loop needs no lock.
    set.photos.assign(labels.size(), Photo());
    std::vector<std::string> errors(labels.size());
#pragma omp parallel for schedule(dynamic)
    for (long i = 0; i < (long)labels.size(); ++i)
        loadphoto(imagedir + "/" + labels[i].file, set.photos[i], errors[i]);
    // The error reported is the first failure in set order, not the first one that happened in
    // time.
    for (const std::string& e : errors)
        if (!e.empty()) {
            error = e;
            return false;
        }
    // Resetting info first makes the face count sum from zero.
    set.info = SetInfo();
    set.info.labels = o.labels;
    set.info.images = (long)labels.size();
    for (const AnnotatedImage& a : labels)
        set.info.faces += (long)a.faces.size();
    return true;
}

}  // namespace

int readcommandline(int argc, char** argv, const Command& command, Options& o)
{
    const int r = parseoptions(argc, argv,
                               {"../shared/data", TOVRINAL_DATA_DEFAULT, "/work/shared/data"}, o,
                               command);
#ifdef _OPENMP
    // The thread count changes only when parsing succeeded and --threads was given; otherwise
    // OpenMP keeps its default.
    if (r == 0 && o.threads > 0)
        omp_set_num_threads(o.threads);
#endif
    return r;
}

bool openset(const Options& o, const Command& command, LabelledSet& set)
{
    std::string error;
    if (!loadset(o, set, error) || !makefolder(o.out, error)) {
        std::fprintf(stderr, "%s: %s\n", command.name, error.c_str());
        return false;
    }
    std::printf("%s: %ld images, %ld faces\n", set.info.labels.c_str(), set.info.images,
                set.info.faces);
    std::fflush(stdout);
    return true;
}

bool startcommand(int argc, char** argv, const Command& command, Options& o, LabelledSet& set,
                  int& status)
{
    // r is 2 after --help, which exits with 0, and 1 after an error, which exits with 1.
    if (int r = readcommandline(argc, argv, command, o)) {
        status = r == 2 ? 0 : 1;
        return false;
    }
    // Presetting 1 makes a failure inside openset end the command with exit status 1.
    status = 1;
    return openset(o, command, set);
}
