#pragma once
// The start every per-face command shares: its command line, the labelled
// set it names, and tovrinal run over that set at the one threshold given,
// face by face (faceloss.h).

#include <vector>

#include "faceloss.h"
#include "labelledset.h"

struct LossRun {
    Options opt;
    LabelledSet set;
    float dthresh = 0;
    std::vector<FaceLoss> faces;  // in set order
    WindowCounts windows;         // all windows of all photos
    double seconds = 0;           // the photos' run, wall time
};

// True when the run is done; else false with the exit status the command
// returns (0 after --help). With score, every hitting window is scored by
// each stage it entered.
bool runlosses(int argc, char** argv, const Command& command, bool score, LossRun& run,
               int& status);
