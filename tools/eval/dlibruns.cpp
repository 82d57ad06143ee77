/*
 * Supplies dlib's two HOG curves, one on the image as is and one upsampled once, each swept over
 * the adjust threshold with default 0. Each sweep detector owns one detector for its lifetime and
 * scans a photo once per sweep.
 */
#include "curveruns.h"

#include "dlibfaces.h"
#include "stopwatch.h"

namespace {

class HogSweep : public SweepDetector {
public:
    explicit HogSweep(int upsample) : hog(loadhog()), upsample(upsample) {}
    ~HogSweep() override { freehog(hog); }

    // One scan at the lowest threshold of the sweep (values ascend).
    void detect(const Photo& img, const std::vector<double>& values, ImageSweep& out) override
    {
        Stopwatch scanwatch;
        // makecurve sorts the values, so front() is the lowest threshold and this single scan
        // holds the boxes of every higher one.
        std::vector<ScoredRect> faces = hogfaces(hog, img, upsample, values.front());
        double scan = scanwatch.seconds();
        for (size_t v = 0; v < values.size(); ++v) {
            Stopwatch watch;
            std::vector<PixelRect> kept = withconfidence(faces, values[v]);
            // Each point is charged the shared scan plus its own filtering, the cost of a full
            // detection at that setting.
            out.seconds[v] = scan + watch.seconds();
            for (const PixelRect& r : kept)
                out.dets[v].push_back(pixelbox(r.left, r.top, r.width, r.height));
        }
    }

private:
    PeerHog* hog;
    int upsample;
};

}  // namespace

std::vector<CurveRun> dlibruns(const std::vector<double>& adjust)
{
    std::vector<CurveRun> runs;
    for (int upsample : {0, 1}) {
        CurveRun run;
        run.curve = makecurve(upsample ? "dlib-hog-up1" : "dlib-hog", "adjust", adjust, 0.0);
        // The string argument is not used; each call builds a fresh detector.
        run.make = [upsample](std::string&) {
            return std::unique_ptr<SweepDetector>(new HogSweep(upsample));
        };
        runs.push_back(run);
    }
    return runs;
}
