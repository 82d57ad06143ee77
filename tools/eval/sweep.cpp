/*
 * Runs one curve over the labelled set. Each OpenMP thread makes its own detector, runs its share
 * of the images at every sweep value, pairs the detections with the labels, and counts into
 * private tallies. Under a critical section, those tallies are then added into the curve.
 */
#include "sweep.h"

bool runcurve(CurveRun& run, const std::vector<AnnotatedImage>& labels,
              const std::vector<Photo>& photos, std::vector<std::vector<FaceBox>>& defaultdets,
              std::string& error)
{
    Curve& curve = run.curve;
    const size_t nvalues = curve.values.size();
    // The points and size tallies are reset so that each run counts from zero.
    curve.points.assign(nvalues, Tally());
    curve.bysize.assign(nvalues, SizeTally());
    defaultdets.assign(photos.size(), {});
    bool ok = true;
#pragma omp parallel
    {
        std::string myerror;
        std::unique_ptr<SweepDetector> detector = run.make(myerror);
        // A thread without a detector still has to reach the worksharing loop, because every
        // thread of the team must meet it; it skips its images there, and ok becomes false.
        if (!detector) {
#pragma omp critical
            {
                ok = false;
                error = myerror;
            }
        }
        std::vector<Tally> mine(nvalues);
        std::vector<SizeTally> minebysize(nvalues);
        ImageSweep sweep;
        std::vector<int> faceofdet, detofface;
#pragma omp for schedule(dynamic)
        for (long i = 0; i < (long)photos.size(); ++i) {
            if (!detector)
                continue;
            // These are cleared for each image because detect appends its boxes to dets.
            sweep.dets.assign(nvalues, {});
            sweep.seconds.assign(nvalues, 0.0);
            detector->detect(photos[i], curve.values, sweep);
            for (size_t v = 0; v < nvalues; ++v) {
                matchfaces(labels[i].faces, sweep.dets[v], faceofdet, detofface);
                mine[v].add(detofface, (long)sweep.dets[v].size(), sweep.seconds[v]);
                minebysize[v].add(labels[i].faces, detofface);
            }
            // Each image index goes to one thread only, so writing defaultdets[i] needs no lock.
            defaultdets[i] = std::move(sweep.dets[curve.defaultindex]);
        }
#pragma omp critical
        for (size_t v = 0; v < nvalues; ++v) {
            curve.points[v].add(mine[v]);
            curve.bysize[v].add(minebysize[v]);
        }
    }
    return ok;
}
