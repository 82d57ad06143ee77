/*
 * Builds the OpenCV peer curves for the sweep: one curve for each scale factor and cascade file,
 * six in all, each sweeping minNeighbors. Each CurveRun carries a factory that loads its cascade
 * only when called, so an unreadable file fails with a message at that point. The CascadeSweep
 * returned owns the cascade and frees it when destroyed. Its detect scans an image once and
 * regroups the same windows for every value.
 */
#include "curveruns.h"

#include "opencvfaces.h"
#include "stopwatch.h"

namespace {

// The same smallest face for every cascade.
const int minfacesize = 20;

class CascadeSweep : public SweepDetector {
public:
    CascadeSweep(PeerCascade* cascade, double scalefactor)
        : cascade(cascade), scalefactor(scalefactor)
    {
    }
    ~CascadeSweep() override { freecascade(cascade); }

    void detect(const Photo& img, const std::vector<double>& values, ImageSweep& out) override
    {
        Stopwatch scanwatch;
        std::vector<PixelRect> windows = opencvwindows(cascade, img, scalefactor, minfacesize);
        double scan = scanwatch.seconds();
        for (size_t v = 0; v < values.size(); ++v) {
            Stopwatch watch;
            std::vector<PixelRect> faces = groupwindows(windows, (int)values[v]);
            // Each setting's time is the shared scan plus its own grouping, so it is comparable to
            // one detectMultiScale call at that setting.
            out.seconds[v] = scan + watch.seconds();
            for (const PixelRect& r : faces)
                out.dets[v].push_back(pixelbox(r.left, r.top, r.width, r.height));
        }
    }

private:
    PeerCascade* cascade;
    double scalefactor;
};

}  // namespace

std::vector<CurveRun> opencvruns(const std::string& cascadedir,
                                 const std::vector<double>& neighbours)
{
    static const struct {
        const char* name;
        const char* file;
    } cascades[] = {
        {"haar-default", "haarcascades/haarcascade_frontalface_default.xml"},
        {"haar-alt2", "haarcascades/haarcascade_frontalface_alt2.xml"},
        {"lbp-improved", "lbpcascades/lbpcascade_frontalface_improved.xml"},
    };
    static const struct {
        const char* name;
        double factor;
    } scales[] = {{"1.1", 1.1}, {"1.26", 1.26}};

    // This is set once, before any detector is created, so each detection stays on the thread of
    // the image that runs it.
    opencvsinglethread();
    std::vector<CurveRun> runs;
    for (const auto& s : scales)
        for (const auto& c : cascades) {
            CurveRun run;
            // Names take the form "opencv-haar-alt2-sf1.26".
            run.curve = makecurve(std::string("opencv-") + c.name + "-sf" + s.name,
                                  "minNeighbors", neighbours, 3.0);
            std::string path = cascadedir + "/" + c.file;
            double factor = s.factor;
            // path and factor are captured by value, so the factory stays valid after the loop
            // variables are gone.
            run.make = [path, factor](std::string& error) -> std::unique_ptr<SweepDetector> {
                PeerCascade* cascade = loadcascade(path, error);
                if (!cascade)
                    return nullptr;
                return std::unique_ptr<SweepDetector>(new CascadeSweep(cascade, factor));
            };
            runs.push_back(run);
        }
    return runs;
}
