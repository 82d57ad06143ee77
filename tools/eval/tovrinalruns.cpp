/*
 * Gives the curve that sweeps tovrinal's detection threshold. Each image is converted once to
 * MATLAB's column-major buffer and then detected at every threshold, and only the detection is
 * timed. resultbox turns each result row into a box.
 */
#include "curveruns.h"

#include "stopwatch.h"
#include "tovrinalfaces.h"

namespace {

class TovrinalSweep : public SweepDetector {
public:
    void detect(const Photo& img, const std::vector<double>& values, ImageSweep& out) override
    {
        // MATLAB's column-major buffer of the image: not part of the timing.
        std::vector<unsigned char> colmajor = pyramidview(img, false);
        for (size_t v = 0; v < values.size(); ++v) {
            Stopwatch watch;
            std::vector<FaceRow> rows =
                tovrinalfaces(colmajor.data(), img.height, img.width, (float)values[v]);
            out.seconds[v] = watch.seconds();
            for (const FaceRow& r : rows)
                out.dets[v].push_back(resultbox(r.x, r.y, r.width));
        }
    }
};

}  // namespace

std::vector<CurveRun> tovrinalruns(const std::vector<double>& dthresh)
{
    CurveRun run;
    run.curve = makecurve("tovrinal", "dthresh", dthresh, 0.0);
    // The size table shows this curve at its default point rather than at its best point within a
    // budget.
    run.curve.sizesatdefault = true;
    // TovrinalSweep has no fields, so the maker never fails and leaves the error string untouched.
    run.make = [](std::string&) { return std::unique_ptr<SweepDetector>(new TovrinalSweep); };
    return {run};
}
