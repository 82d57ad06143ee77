// lossreport: where the detector loses each face of a labelled set, run
// stage by stage at one threshold: faces.csv and loss.md in one folder.

#include <cstdio>
#include <string>
#include <vector>

#include "labelledset.h"
#include "losstable.h"
#include "stopwatch.h"

int main(int argc, char** argv)
{
    Stopwatch wall;
    Options opt;
    if (int r = readcommandline(argc, argv, lossreportcommand, opt))
        return r == 2 ? 0 : 1;
    LabelledSet set;
    if (!openset(opt, lossreportcommand, set))
        return 1;

    const float dthresh = (float)opt.dthresh.front();
    Stopwatch watch;
    WindowCounts all;
    const std::vector<FaceLoss> faces = setlosses(set.photos, set.labels, dthresh, all);
    const double seconds = watch.seconds();

    const std::vector<int> stages = stepstages();
    std::string error;
    if (!writetext(opt.out + "/faces.csv", facescsv(faces, stages), error) ||
        !writetext(opt.out + "/loss.md", losstable(faces, all, stages, set.info, dthresh),
                   error)) {
        std::fprintf(stderr, "lossreport: %s\n", error.c_str());
        return 1;
    }
    std::printf("\n%s\nphotos run in %.1f s; report in %s (%.1f s)\n",
                wheretable(faces, stages).c_str(), seconds, opt.out.c_str(), wall.seconds());
    return 0;
}
