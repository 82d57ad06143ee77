// facetrace: the clear upright faces of a labelled set that the detector
// misses, against as many that it finds, followed window by window through
// every stage: trace.md, faces.csv, stages.csv and windows.csv in one folder.

#include <cstdio>
#include <string>
#include <vector>

#include "lossrun.h"
#include "stopwatch.h"
#include "tracecsv.h"
#include "tracetable.h"

int main(int argc, char** argv)
{
    Stopwatch wall;
    LossRun run;
    int status;
    if (!runlosses(argc, argv, facetracecommand, true, run, status))
        return status;

    const std::vector<int> stages = stepstages();
    const std::vector<FaceLoss>& faces = run.faces;
    const TraceSelection sel = selectclear(faces);
    const std::string report = tracereport(faces, sel, stages, run.set.info, run.dthresh);
    const std::string& out = run.opt.out;
    std::string error;
    if (!writetext(out + "/trace.md", report, error) ||
        !writetext(out + "/faces.csv", tracefacescsv(faces, sel, stages), error) ||
        !writetext(out + "/stages.csv", tracestagescsv(faces, sel, stages), error) ||
        !writetext(out + "/windows.csv", tracewindowscsv(faces, sel, stages), error)) {
        std::fprintf(stderr, "facetrace: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\nreport in %s (%.1f s)\n", report.c_str(), out.c_str(), wall.seconds());
    return 0;
}
