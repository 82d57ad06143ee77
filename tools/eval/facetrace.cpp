// facetrace: the clear upright faces of a labelled set that the detector
// misses, against as many that it finds, followed window by window through
// every stage: trace.md, faces.csv, stages.csv and windows.csv in one folder.

#include <cstdio>
#include <string>
#include <vector>

#include "labelledset.h"
#include "stopwatch.h"
#include "tracetable.h"

int main(int argc, char** argv)
{
    Stopwatch wall;
    Options opt;
    if (int r = readcommandline(argc, argv, facetracecommand, opt))
        return r == 2 ? 0 : 1;
    LabelledSet set;
    if (!openset(opt, facetracecommand, set))
        return 1;

    const float dthresh = (float)opt.dthresh.front();
    WindowCounts all;
    const std::vector<FaceLoss> faces = setlosses(set.photos, set.labels, dthresh, all, true);
    const std::vector<int> stages = stepstages();
    const TraceSelection sel = selectclear(faces);
    const std::string report = tracereport(faces, sel, stages, set.info, dthresh);
    std::string error;
    if (!writetext(opt.out + "/trace.md", report, error) ||
        !writetext(opt.out + "/faces.csv", tracefacescsv(faces, sel, stages), error) ||
        !writetext(opt.out + "/stages.csv", tracestagescsv(faces, sel, stages), error) ||
        !writetext(opt.out + "/windows.csv", tracewindowscsv(faces, sel, stages), error)) {
        std::fprintf(stderr, "facetrace: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\nreport in %s (%.1f s)\n", report.c_str(), opt.out.c_str(), wall.seconds());
    return 0;
}
