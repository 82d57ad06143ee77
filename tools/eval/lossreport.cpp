// lossreport: where the detector loses each face of a labelled set, run
// stage by stage at one threshold: faces.csv and loss.md in one folder.

#include <cstdio>
#include <string>
#include <vector>

#include "losstable.h"
#include "lossrun.h"
#include "stopwatch.h"

int main(int argc, char** argv)
{
    Stopwatch wall;
    LossRun run;
    int status;
    if (!runlosses(argc, argv, lossreportcommand, false, run, status))
        return status;

    const std::vector<int> stages = stepstages();
    const std::string& out = run.opt.out;
    std::string error;
    if (!writetext(out + "/faces.csv", facescsv(run.faces, stages), error) ||
        !writetext(out + "/loss.md",
                   losstable(run.faces, run.windows, stages, run.set.info, run.dthresh), error)) {
        std::fprintf(stderr, "lossreport: %s\n", error.c_str());
        return 1;
    }
    std::printf("\n%s\nphotos run in %.1f s; report in %s (%.1f s)\n",
                wheretable(run.faces, stages).c_str(), run.seconds, out.c_str(), wall.seconds());
    return 0;
}
