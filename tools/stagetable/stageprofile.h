#pragma once
// The shape that a cascade stage's table must have: what the checker enforces
// on every table and what the trainer builds each table inside.

#include <climits>
#include <vector>

// A field of a pinned row that is not fixed.
constexpr int anyvalue = INT_MIN;

// A row whose place in the table and (some of) whose values are fixed.
struct PinnedRow {
    int row;  // 1-based place in the table
    int dlevel, dy, dx, thresh, above, below;  // anyvalue where not fixed
};

// Which offsets the rows of one dlevel group must use, beyond staying in reach.
enum class OffsetRule {
    withinreach,     // |dy|, |dx| <= reach
    fullreachoneaxis,  // max |dy| or max |dx| equals the reach
    fullreachbothaxes, // max |dy| and max |dx| both equal the reach
    bothendsbothaxes,  // dy and dx each take both -reach and +reach
    everyvalue,        // dy and dx each take every value from -reach to +reach
};

// How the bound on the vote sums is worded for a stage; every bound is strict.
enum class BoundRule {
    scoremagnitude,  // largest possible |score| stays below bound
    weightsums,      // sum of each row's smaller weight and of its larger weight, each below bound in magnitude
    largerabs,       // sum over rows of max(|above|, |below|) below bound
};

struct DescriptiveFigures;  // reported beside the binding rules (checker only, stagefigures.h)

struct StageProfile {
    int stage;
    int nrows;
    int cutoff;             // for the last stage: the value at dgate 0
    int perdlevel[10];      // rows per dlevel (quotas)
    OffsetRule offsets[10]; // per dlevel; only groups with rows are checked
    std::vector<int> excludeddy[10];  // dy values a group never uses (everyvalue exceptions)
    int threshmin, threshmax;
    int abovemin, abovemax;
    int belowmin, belowmax;
    BoundRule boundrule;
    long long bound;
    std::vector<PinnedRow> pinned;  // telling rows, by table place
    const DescriptiveFigures* figures;  // may be null
};

// Reach of a dlevel: the window's half-size 10 mapped dlevel levels coarser.
constexpr int stagereach[10] = {10, 8, 6, 5, 4, 3, 3, 2, 2, 1};

// The profile of stage n (2 .. 24), or null when none is written.
const StageProfile* findprofile(int n);
