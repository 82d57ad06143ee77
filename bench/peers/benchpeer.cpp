// bench_peer: time per image and peak memory of one face detector in this
// process, on benchmark images made from the validation photos.
//
//   bench_peer --detector NAME --width W --height H --count N [--data DIR] [--repeat R]
//
// Prints one line of key=value pairs (see resultline.h) on stdout; notes go
// to stderr.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "peerdetector.h"
#include "peernames.h"
#include "procmemory.h"
#include "resultline.h"
#include "tools/photo/photoset.h"

namespace {

// Timed passes last about this long together when --repeat is not given.
const double autorepeatms = 2000;
// Bounds on the automatic pass count: at least 3 even for slow detectors, at most 200 for fast
// ones.
const int autorepeatmin = 3;
const int autorepeatmax = 200;

struct Options {
    std::string detector;
    int width = 0;
    int height = 0;
    int count = 0;
    int repeat = 0;  // 0: chosen from the warm-up pass
    std::string data = TOVRINAL_DATA_DEFAULT;
};

void usage()
{
    std::fprintf(stderr,
                 "usage: bench_peer --detector NAME --width W --height H --count N "
                 "[--data DIR] [--repeat R]\ndetectors:");
    for (const PeerName& p : peernames())
        std::fprintf(stderr, " %s%s", p.name.c_str(), p.built ? "" : " (not built)");
    std::fprintf(stderr, "\n");
}

// Accepts only a whole decimal number from 1 to 1000000; an empty string, trailing characters such
// as 12px, zero or a negative value return false and leave out unchanged.
bool positive(const char* text, int& out)
{
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || v <= 0 || v > 1000000)
        return false;
    out = static_cast<int>(v);
    return true;
}

bool parseoptions(int argc, char** argv, Options& o)
{
    // Every option takes a value, so a key in last place fails; --detector and --data take their
    // text as it is.
    for (int i = 1; i < argc; ++i) {
        const std::string key = argv[i];
        if (i + 1 >= argc)
            return false;
        const char* value = argv[++i];
        bool ok = true;
        if (key == "--detector")
            o.detector = value;
        else if (key == "--width")
            ok = positive(value, o.width);
        else if (key == "--height")
            ok = positive(value, o.height);
        else if (key == "--count")
            ok = positive(value, o.count);
        else if (key == "--repeat")
            ok = positive(value, o.repeat);
        else if (key == "--data")
            o.data = value;
        else
            ok = false;
        if (!ok)
            return false;
    }
    // --detector, --width, --height and --count are required, while --repeat may stay 0.
    return !o.detector.empty() && o.width > 0 && o.height > 0 && o.count > 0;
}

// Returns nullptr for names whose library was not compiled in; main checks findpeer's built flag
// before calling this.
std::unique_ptr<PeerDetector> makepeer(const std::string& name)
{
    if (name == "tovrinal")
        return maketovrinalpeer();
#ifdef TOVRINAL_PEER_OPENCV
    const std::string cascades = OPENCV_CASCADE_DIR;
    if (name == "opencv-haar-default")
        return makeopencvpeer(cascades + "/haarcascades/haarcascade_frontalface_default.xml");
    if (name == "opencv-haar-alt2")
        return makeopencvpeer(cascades + "/haarcascades/haarcascade_frontalface_alt2.xml");
    if (name == "opencv-lbp-improved")
        return makeopencvpeer(cascades + "/lbpcascades/lbpcascade_frontalface_improved.xml");
#endif
#ifdef TOVRINAL_PEER_DLIB
    if (name == "dlib-hog")
        return makedlibpeer(false);
    if (name == "dlib-hog-up")
        return makedlibpeer(true);
#endif
    return nullptr;
}

double kbtomb(long kb)
{
    // 1024 kB per MB, e.g. 2048 kB gives 2.0.
    return kb / 1024.0;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// One pass over all images; returns its time in ms and adds the faces found.
double timedpass(PeerDetector& detector, size_t images, long& faces)
{
    // The clock covers only the detect calls on images prepared before the pass.
    const auto start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < images; ++i)
        faces += detector.detect(i);
    const auto stop = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(stop - start).count();
}

}  // namespace

int main(int argc, char** argv)
{
    Options o;
    if (!parseoptions(argc, argv, o)) {
        usage();
        return 2;
    }
    const PeerName* name = findpeer(o.detector);
    if (!name || !name->built) {
        std::fprintf(stderr, "bench_peer: %s is %s\n", o.detector.c_str(),
                     name ? ("not built (" + name->library + " was not found)").c_str()
                          : "not a known detector");
        usage();
        return 2;
    }

    // Images: tiles of the validation photos, or of the sample photo when
    // the data are absent.
    PeerResult r;
    // Defaults to photos; an error from benchsources switches it to sample, and bench_compare
    // reports that in its heading.
    r.source = "photos";
    std::string error;
    const std::vector<std::string> sources = benchsources(o.data, error);
    if (!error.empty()) {
        std::fprintf(stderr, "bench_peer: %s; using the sample photo\n", error.c_str());
        r.source = "sample";
    }
    std::vector<Photo> photos;
    if (!benchphotos(sources, o.width, o.height, o.count, photos, error)) {
        std::fprintf(stderr, "bench_peer: %s\n", error.c_str());
        return 1;
    }
    std::unique_ptr<PeerDetector> detector = makepeer(o.detector);
    // prepare runs before the baseline, so the prepared images count toward it, while what load
    // adds is measured above it.
    detector->prepare(photos);
    const size_t images = photos.size();
    // Swapping with an empty vector releases the photos' storage before the baseline; only their
    // count is kept.
    std::vector<Photo>().swap(photos);

    // Memory baseline: the prepared images are in it, the detector is not.
    releasefreeheap();
    const long basekb = statuskb("VmRSS");
    r.peakreset = resetpeakrss();
    if (!r.peakreset)
        std::fprintf(stderr, "bench_peer: VmHWM cannot be reset here; the peak is the "
                             "process's absolute peak\n");
    // Loading comes after the baseline, so modelmb is what load adds to resident memory.
    if (!detector->load(error)) {
        std::fprintf(stderr, "bench_peer: %s\n", error.c_str());
        return 1;
    }
    const long loadedkb = statuskb("VmRSS");

    long faces = 0;
    // The warm-up pass is the only one whose faces are counted; when --repeat is absent, its time
    // also sets the pass count.
    const double warmupms = timedpass(*detector, images, faces);
    int passes = o.repeat;
    if (passes == 0)
        passes = std::clamp(static_cast<int>(std::ceil(autorepeatms / std::max(warmupms, 1e-3))),
                            autorepeatmin, autorepeatmax);
    std::vector<double> perimage;
    // Timed passes add their faces here, so facesperimage reflects the warm-up pass alone.
    long unused = 0;
    for (int p = 0; p < passes; ++p)
        perimage.push_back(timedpass(*detector, images, unused) / images);
    // VmHWM is read after all passes; with a reset peak it covers load and detection, otherwise
    // the whole process.
    const long peakkb = statuskb("VmHWM");

    r.detector = o.detector;
    r.width = o.width;
    r.height = o.height;
    r.images = static_cast<int>(images);
    r.passes = passes;
    r.msperimage = median(perimage);
    r.facesperimage = static_cast<double>(faces) / images;
    r.basemb = kbtomb(basekb);
    r.modelmb = kbtomb(loadedkb - basekb);
    r.peakmb = kbtomb(peakkb);
    // Clamped at 0, so a peak below the baseline never gives a negative size.
    r.peakabovemb = kbtomb(std::max(0L, peakkb - basekb));
    r.threads = static_cast<int>(threadcount());
    std::printf("%s\n", formatresult(r).c_str());
    return 0;
}
