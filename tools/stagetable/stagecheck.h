#pragma once
// Checks a stage table (rows and cutoff) against the profile of its stage.

#include <string>
#include <vector>

#include "detector/stump.h"
#include "stagefigures.h"
#include "stageprofile.h"

// The binding rules, in report order.
enum class StageRule {
    rowcount,    // number of rows
    cutoff,      // the table's cutoff
    perdlevel,   // every dlevel in 0 .. 9, rows per dlevel as the quotas say
    order,       // rows ascending by (dlevel, dy, dx)
    reach,       // |dy| and |dx| within the reach of the row's dlevel
    offsets,     // each dlevel group follows its offset rule
    thresh,      // thresh within its range
    above,       // above within its range
    below,       // below within its range
    votesigns,   // above and below non-zero and of opposite signs
    threshzero,  // a row with thresh 0 has above < 0 and below > 0
    pinned,      // every pinned row in its place with its fixed fields
    bound,       // the bound on the vote sums
    figures,     // the stated figures, where the profile marks them exact
};
constexpr int stagerulecount = 14;

const char* rulename(StageRule rule);

struct RuleOutcome {
    StageRule rule;
    bool applies;        // false: the rule has nothing to check for this profile
    bool ok;
    std::string detail;  // what was found; the first faults when it failed
};

struct StageCheck {
    int stage;
    int nrows;
    int cutoff;
    RuleOutcome rules[stagerulecount];
    std::vector<FigureLine> figures;
    bool passed;  // every binding rule holds
};

// Checks rows[0 .. nrows - 1] with the given cutoff against profile.
StageCheck checkstage(const StageProfile& profile, const Stump* rows, int nrows, int cutoff);

// The report: one line per rule, then the figures side by side, then the verdict.
std::string formatcheck(const StageCheck& check);
