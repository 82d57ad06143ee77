#pragma once
// The shape of a stage's table as a constraint on the search for its rows:
// rows per dlevel are quotas, each pinned row splits its dlevel group into a
// share of rows before it and a share after it (in table order), and each
// group must end up meeting its offset rule. The search asks which positions
// it may still take; at the end the rows are put in table order.

#include <string>
#include <vector>

#include "detector/stump.h"
#include "tools/stagetable/stageprofile.h"

// The positions of one group that the rows between two neighbouring pinned
// rows may use (feature indices, inclusive; neighbouring segments share the
// pinned position), and how many rows stand there.
struct ShapeSegment {
    int lo, hi;
    int quota;
};

struct ShapeGroup {
    int quota = 0;                      // rows to be chosen by the search
    int chosen = 0;
    std::vector<ShapeSegment> segments;  // in table order
    std::vector<int> pinned;            // indices into the profile's pinned rows, by place
    int dycount[21] = {};               // rows (pinned and chosen) per dy + 10
    int dxcount[21] = {};
    std::vector<int> rangecount;        // chosen rows per segment range [a, b], a * nseg + b
    std::vector<unsigned> dyin, dxin;   // per segment: dy and dx values (bit v + 10) of its usable positions
};

struct StageShape {
    const StageProfile* profile = nullptr;
    ShapeGroup groups[10];
    std::vector<char> usable;  // per feature: in reach, dy not excluded, in a segment with room
    std::vector<int> pinnedfeature;  // feature index of each pinned row
    // Admissibility depends only on the position's own group: answers are
    // kept until that group changes.
    int version[10] = {};
    std::vector<int> knownversion;
    std::vector<char> known;

    // Fails with a message when the profile's pinned rows cannot be placed.
    bool init(const StageProfile& p, std::string& error);

    int remaining() const;                // rows the search still has to choose
    int remaining(int dlevel) const;
    // Rows that the group still needs to meet its offset rule.
    int need(int dlevel) const;
    // Whether the search may take this position now without making the shape
    // impossible to complete.
    bool admissible(int feature);
    void add(int feature);
    // Gives a chosen row's position back, so that its group may choose again.
    void remove(int feature);

    // Whether the group's rows so far can be completed: enough rows left for
    // its offset rule, and room in the segments for the rows that only one
    // segment can supply.
    bool completable(int dlevel) const;
};

// Puts the chosen rows and the pinned rows (all fields filled) in table order.
bool assembletable(const StageShape& shape, const std::vector<Stump>& chosen, const std::vector<Stump>& pinned,
                   std::vector<Stump>& table, std::string& error);
