// evaluate: how well the face detector finds the annotated faces of the
// validation photos, at several thresholds, and the same for OpenCV's Haar
// cascades as a peer.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#ifdef _OPENMP
#include <omp.h>
#endif

#include "facematch.h"
#include "tools/photo/photo.h"
#include "groundtruth.h"
#include "tally.h"
#include "tovrinalfaces.h"
#ifdef TOVRINAL_WITH_OPENCV
#include "opencvfaces.h"
#endif

namespace {

const char* const usage =
    "usage: evaluate [options]\n"
    "  --data DIR         data folder holding validation/caltech.csv\n"
    "                     (default: the first of ../shared/data, " TOVRINAL_DATA_DEFAULT ",\n"
    "                     /work/shared/data that holds it)\n"
    "  --dthresh LIST     comma-separated thresholds of the detector (default -2,0,2)\n"
    "  --limit N          only the first N images of the CSV\n"
    "  --detections FILE  write every detection and annotated face as CSV\n"
    "  --threads N        images detected in parallel (default: all cores)\n"
    "  --peer opencv      evaluate OpenCV's Haar cascades instead\n"
    "  --neighbours LIST  OpenCV minNeighbors values (default 3,5)\n"
    "  --cascades DIR     folder of the OpenCV cascade files\n"
    "                     (default /usr/share/opencv4/haarcascades)\n";

// Smallest face that either detector is asked to find: the side of this
// detector's smallest window.
const int minfacesize = 21;

const char* const peercascades[] = {"haarcascade_frontalface_default.xml",
                                    "haarcascade_frontalface_alt2.xml"};

struct Options {
    std::string data;
    std::vector<double> dthresh{-2, 0, 2};
    long limit = -1;
    std::string detfile;
    int threads = 0;
    bool peer = false;
    std::vector<int> neighbours{3, 5};
    std::string cascades = "/usr/share/opencv4/haarcascades";
};

bool isfile(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool parsedoubles(const std::string& s, std::vector<double>& out)
{
    out.clear();
    std::string::size_type start = 0;
    for (;;) {
        std::string::size_type comma = s.find(',', start);
        std::string item = s.substr(start, comma - start);
        char* end = nullptr;
        double v = std::strtod(item.c_str(), &end);
        if (item.empty() || *end != '\0')
            return false;
        out.push_back(v);
        if (comma == std::string::npos)
            return true;
        start = comma + 1;
    }
}

bool parseints(const std::string& s, std::vector<int>& out, long lowest)
{
    std::vector<double> v;
    if (!parsedoubles(s, v))
        return false;
    out.clear();
    for (double d : v) {
        if (d != (double)(long)d || d < lowest || d > 1000000)
            return false;
        out.push_back((int)d);
    }
    return true;
}

// Returns 0 to go on, 1 on an error (after a message), 2 after --help.
int parseoptions(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i], value;
        if (arg == "--help" || arg == "-h") {
            std::fputs(usage, stdout);
            return 2;
        }
        std::string::size_type eq = arg.find('=');
        bool inlinevalue = arg.compare(0, 2, "--") == 0 && eq != std::string::npos;
        if (inlinevalue) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        static const char* const known[] = {"--data", "--dthresh", "--limit", "--detections",
                                            "--threads", "--peer", "--neighbours", "--cascades"};
        bool isknown = false;
        for (const char* k : known)
            isknown = isknown || arg == k;
        if (!isknown) {
            std::fprintf(stderr, "evaluate: unknown option %s\n%s", arg.c_str(), usage);
            return 1;
        }
        if (!inlinevalue) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "evaluate: %s needs a value\n%s", arg.c_str(), usage);
                return 1;
            }
            value = argv[++i];
        }
        std::vector<int> ints;
        bool ok = true;
        if (arg == "--data")
            o.data = value;
        else if (arg == "--dthresh")
            ok = parsedoubles(value, o.dthresh);
        else if (arg == "--limit")
            ok = parseints(value, ints, 0) && ints.size() == 1 && (o.limit = ints[0], true);
        else if (arg == "--detections")
            o.detfile = value;
        else if (arg == "--threads")
            ok = parseints(value, ints, 1) && ints.size() == 1 && (o.threads = ints[0], true);
        else if (arg == "--peer")
            ok = value == "opencv" && (o.peer = true);
        else if (arg == "--neighbours")
            ok = parseints(value, o.neighbours, 0);
        else if (arg == "--cascades")
            o.cascades = value;
        if (!ok) {
            std::fprintf(stderr, "evaluate: bad value for %s: %s\n", arg.c_str(), value.c_str());
            return 1;
        }
    }
    if (o.data.empty()) {
        for (const char* dir : {"../shared/data", TOVRINAL_DATA_DEFAULT, "/work/shared/data"})
            if (isfile(std::string(dir) + "/validation/caltech.csv")) {
                o.data = dir;
                break;
            }
        if (o.data.empty()) {
            std::fprintf(stderr, "evaluate: no data folder found; give one with --data\n");
            return 1;
        }
    }
    return 0;
}

double elapsed(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// What one setting found in every image, and how long each took.
struct Run {
    std::vector<std::vector<FaceBox>> dets;
    std::vector<double> seconds;
};

Run runtovrinal(const std::vector<Photo>& images, float dthresh)
{
    Run run;
    run.dets.resize(images.size());
    run.seconds.resize(images.size());
#pragma omp parallel for schedule(dynamic)
    for (long i = 0; i < (long)images.size(); ++i) {
        const Photo& img = images[i];
        std::vector<unsigned char> buf = pyramidview(img, false);
        auto start = std::chrono::steady_clock::now();
        std::vector<FaceRow> rows = tovrinalfaces(buf.data(), img.height, img.width, dthresh);
        run.seconds[i] = elapsed(start);
        for (const FaceRow& r : rows)
            run.dets[i].push_back(rowbox(r));
    }
    return run;
}

#ifdef TOVRINAL_WITH_OPENCV
// Each thread loads its own classifier: a loaded cascade is not shared.
bool runopencv(const std::vector<Photo>& images, const std::string& cascadefile,
               int minneighbours, Run& run)
{
    run.dets.assign(images.size(), {});
    run.seconds.assign(images.size(), 0.0);
    bool ok = true;
#pragma omp parallel
    {
        std::string error;
        PeerCascade* cascade = loadcascade(cascadefile, error);
        if (!cascade) {
#pragma omp critical
            ok = false;
        }
#pragma omp for schedule(dynamic)
        for (long i = 0; i < (long)images.size(); ++i) {
            if (!cascade)
                continue;
            auto start = std::chrono::steady_clock::now();
            run.dets[i] = opencvfaces(cascade, images[i], minneighbours, minfacesize);
            run.seconds[i] = elapsed(start);
        }
        freecascade(cascade);
    }
    return ok;
}
#endif

// Matches every image of a run, prints the summary line and appends the
// per-image rows to the detections file when there is one.
void score(const std::vector<AnnotatedImage>& truth, const Run& run, const std::string& detector,
           const std::string& setting, std::ofstream* detout)
{
    MatchRule rule;
    Tally tally;
    for (size_t i = 0; i < truth.size(); ++i) {
        std::vector<FaceBox> refs;
        for (const Landmarks& f : truth[i].faces)
            refs.push_back(referencebox(f));
        std::vector<int> faceofdet, detofface;
        matchfaces(refs, run.dets[i], rule, faceofdet, detofface);
        tally.add(truth[i].faces, run.dets[i], detofface, run.seconds[i]);
        if (!detout)
            continue;
        char line[512];
        for (size_t d = 0; d < run.dets[i].size(); ++d) {
            const FaceBox& b = run.dets[i][d];
            std::snprintf(line, sizeof line, "%s,%s,%s,det,%zu,%.2f,%.2f,%.2f,%d\n",
                          truth[i].file.c_str(), detector.c_str(), setting.c_str(), d, b.x, b.y,
                          b.size, faceofdet[d]);
            *detout << line;
        }
        for (size_t f = 0; f < refs.size(); ++f) {
            std::snprintf(line, sizeof line, "%s,%s,%s,face,%zu,%.2f,%.2f,%.2f,%d\n",
                          truth[i].file.c_str(), detector.c_str(), setting.c_str(), f, refs[f].x,
                          refs[f].y, refs[f].size, detofface[f]);
            *detout << line;
        }
    }
    std::printf("%s\n", summaryline(detector, setting, tally).c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    Options opt;
    if (int r = parseoptions(argc, argv, opt))
        return r == 2 ? 0 : 1;
#ifdef _OPENMP
    if (opt.threads > 0)
        omp_set_num_threads(opt.threads);
#endif
#ifndef TOVRINAL_WITH_OPENCV
    if (opt.peer) {
        std::fprintf(stderr, "evaluate: built without OpenCV; --peer opencv is not available\n");
        return 1;
    }
#endif

    std::string csv = opt.data + "/validation/caltech.csv";
    std::vector<AnnotatedImage> truth;
    std::string error;
    if (!readannotations(csv, truth, error)) {
        std::fprintf(stderr, "evaluate: %s\n", error.c_str());
        return 1;
    }
    if (opt.limit >= 0 && (size_t)opt.limit < truth.size())
        truth.resize(opt.limit);

    std::vector<Photo> images(truth.size());
    std::vector<std::string> errors(truth.size());
    auto loadstart = std::chrono::steady_clock::now();
#pragma omp parallel for schedule(dynamic)
    for (long i = 0; i < (long)truth.size(); ++i)
        loadphoto(opt.data + "/validation/" + truth[i].file, images[i], errors[i]);
    for (const std::string& e : errors)
        if (!e.empty()) {
            std::fprintf(stderr, "evaluate: %s\n", e.c_str());
            return 1;
        }
    long faces = 0;
    for (const AnnotatedImage& a : truth)
        faces += (long)a.faces.size();

    MatchRule rule;
    std::printf("data %s: %zu images, %ld faces (decoded in %.1f s)\n", csv.c_str(), truth.size(),
                faces, elapsed(loadstart));
    std::printf("reference box: centre halfway between eye midpoint and mouth, side %.2f eye "
                "distances; match: centre within %.2f sides, size %.2f-%.2f times, one to one\n",
                refsidefactor, rule.maxoffset, rule.minscale, rule.maxscale);
    std::printf("%s\n", summaryheader().c_str());
    std::fflush(stdout);

    std::ofstream detfile;
    if (!opt.detfile.empty()) {
        detfile.open(opt.detfile, std::ios::binary);
        if (!detfile) {
            std::fprintf(stderr, "evaluate: cannot write %s\n", opt.detfile.c_str());
            return 1;
        }
        detfile << "file,detector,setting,kind,index,x,y,size,match\n";
    }
    std::ofstream* detout = detfile.is_open() ? &detfile : nullptr;

    auto wallstart = std::chrono::steady_clock::now();
    if (!opt.peer) {
        for (double d : opt.dthresh) {
            char setting[64];
            std::snprintf(setting, sizeof setting, "dthresh=%g", d);
            Run run = runtovrinal(images, (float)d);
            score(truth, run, "tovrinal", setting, detout);
        }
    }
#ifdef TOVRINAL_WITH_OPENCV
    else {
        opencvsinglethread();
        for (const char* name : peercascades) {
            std::string file = opt.cascades + "/" + name;
            PeerCascade* probe = loadcascade(file, error);
            if (!probe) {
                std::fprintf(stderr, "evaluate: %s\n", error.c_str());
                return 1;
            }
            freecascade(probe);
            std::string shortname = name;
            shortname = shortname.substr(std::string("haarcascade_frontalface_").size());
            shortname = shortname.substr(0, shortname.size() - 4);
            for (int n : opt.neighbours) {
                Run run;
                if (!runopencv(images, file, n, run)) {
                    std::fprintf(stderr, "evaluate: cannot load %s\n", file.c_str());
                    return 1;
                }
                score(truth, run, "opencv", shortname + ":n=" + std::to_string(n), detout);
            }
        }
    }
#endif
    std::printf("wall time %.1f s\n", elapsed(wallstart));
    if (detout) {
        detfile.close();
        if (!detfile) {
            std::fprintf(stderr, "evaluate: writing %s failed\n", opt.detfile.c_str());
            return 1;
        }
    }
    return 0;
}
