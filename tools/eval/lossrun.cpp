/*
 * Runs the shared start and then times setlosses over all photos at the first --dthresh value,
 * which fills faces and windows.
 */
#include "lossrun.h"

#include "stopwatch.h"

bool runlosses(int argc, char** argv, const Command& command, bool score, LossRun& run,
               int& status)
{
    if (!startcommand(argc, argv, command, run.opt, run.set, status))
        return false;
    run.dthresh = (float)run.opt.dthresh.front();
    Stopwatch watch;
    run.faces = setlosses(run.set.photos, run.set.labels, run.dthresh, run.windows, score);
    run.seconds = watch.seconds();
    return true;
}
