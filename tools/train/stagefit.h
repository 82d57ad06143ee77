#pragma once
// One stage from its windows to its finished table: boosting inside the
// stage's shape, table order, calibration onto the cutoff, the checks.

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "booster.h"
#include "tools/stagetable/stagecheck.h"
#include "windowset.h"

struct StageWindows {
    const WindowSet* positives = nullptr;
    std::vector<int> trainrows;  // positives to train on
    std::vector<int> heldrows;   // held-out positives, for calibration and hit rate
    std::vector<int> heldbest;   // of them, those selected per canvas as the training ones are (empty: all)
    const WindowSet* negatives = nullptr;
    std::vector<int> negrows;
    std::vector<Stump> previous;  // the previous stage's rows, which boosting may carry on
};

struct FitSettings {
    BoostOptions boost;
    double hitrate = 0.995;  // share of held-out positives the stage keeps
    // Calibrate per face: the share is of held-out faces (canvases) that reach
    // the stage with two or more windows and keep two, rather than of windows.
    bool perface = true;
    // Factor on every vote the stage chose before calibration: spreads the
    // last stage's scores so that the user's threshold moves in finer steps.
    double votescale = 1.0;
    // > 0: the searched rows of dlevels below this get their votes shrunk by
    // how well they carry to the held-out positives (carryshrink.h).
    int carrylevels = 0;
    int target = 0;          // the score level that the calibrated stage compares with
};

struct StageFit {
    std::vector<Stump> table;   // calibrated, in table order
    int level = 0;              // score level chosen before the shift
    long long shift = 0;        // total added to every score
    double trainhit = 0;        // share of training positives kept
    double heldhit = 0;         // share of held-out positives kept
    double trainfacehit = 0;    // share of training faces reaching with >= 2 windows that keep 2
    double heldfacehit = 0;     // the same for held-out faces
    double negpass = 0;         // share of training negatives kept
    // Other levels the stage could sit at: (share of held-out faces keeping
    // two windows, share of training negatives passing).
    std::vector<std::pair<double, double>> tradeoff;
    double seconds = 0;
    BoostResult boost;
    int carryrows = 0;          // rows shrunk by their carry-over, and their mean factor
    double carryfactor = 1;
    StageCheck check;
};

bool fitstage(const StageProfile& profile, const StageWindows& w, const FitSettings& s, StageFit& out,
              std::string& error, FILE* log);

// Per row in table order: 1 where a pinned row gives its votes, which then
// stay as given; a pinned row whose votes are open may move.
std::vector<char> fixedvoterows(const StageProfile& profile, int nrows);

// The calibration step of fitstage on a given table (in table order): the
// level that keeps s.hitrate of the held-out positives is shifted onto
// s.target, and the hit rates, trade-off and checks of out are filled; the
// fields of the boosting are left as they are. Without negatives
// (w.negatives null) their shares stay 0.
bool calibratestage(const StageProfile& profile, std::vector<Stump> table, const StageWindows& w,
                    const FitSettings& s, StageFit& out, std::string& error);
