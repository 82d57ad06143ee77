/*
 * Turns the detector's candidate and final lists into plain comparable values, and computes the
 * expected merge independently of the sweep. bruteforce scales each candidate to a box, joins
 * every agreeing pair with union-find, and averages each group in float. It then drops groups,
 * fewest members first, when they overlap a group not yet dropped by more than 0.3 of the smaller
 * box. Tests compare chaincandidates and finalboxes output with bruteforce through EXPECT_EQ, and
 * operator<< lets gtest print the boxes on failure.
 */
#pragma once
// Candidates and merged boxes as plain values, and a reference merge that
// tests every pair of boxes in int arithmetic instead of sweeping.

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <ostream>
#include <vector>

#include "common/detectionlist.h"
#include "common/finaldetectionlist.h"
#include "merge/mergecore.h"

struct Cand {
    short x, y, level;
};

struct Box {
    int x, y, rx, ry, members;
    bool operator==(const Box& o) const
    {
        return x == o.x && y == o.y && rx == o.rx && ry == o.ry && members == o.members;
    }
};

inline std::ostream& operator<<(std::ostream& os, const Box& b)
{
    return os << "(" << b.x << ", " << b.y << ", " << b.rx << ", " << b.ry << ", " << b.members << ")";
}

// The live candidates of a list in chain order.
inline std::vector<Cand> chaincandidates(DetectionList& list)
{
    std::vector<Cand> cands;
    // Takes exactly count steps from first along next, so records taken off the chain are skipped;
    // count is assumed to equal the number of linked records.
    for (int i = 0, c = list.first; i < list.count; ++i) {
        cands.push_back({list[c].x, list[c].y, list[c].level});
        c = list[c].next;
    }
    return cands;
}

// Records 0 .. count - 1 of a final list.
inline std::vector<Box> finalboxes(FinalDetectionList& finals)
{
    std::vector<Box> boxes;
    for (int i = 0; i < finals.count; ++i) {
        const FinalDetection& f = finals[i];
        boxes.push_back({f.x, f.y, f.rx, f.ry, f.members});
    }
    return boxes;
}

// Reference grouping that tests every pair of boxes instead of sweeping.
inline std::vector<Box> bruteforce(const std::vector<Cand>& cands)
{
    const int n = (int)cands.size();
    std::vector<Box> boxes;
    for (const Cand& c : cands) {
        // The scale is rounded to float before use. Level 8 gives s of about 6.35, half-size 66
        // and, for x 5150, centre 32704.
        double s = (double)(float)std::pow(2.0, c.level / 3.0);
        int h = (int)(10.5 * s);
        boxes.push_back({(int)((c.x + 0.5) * s + 0.5), (int)((c.y + 0.5) * s + 0.5), h, h, 1});
    }
    std::vector<int> comp(n);
    std::iota(comp.begin(), comp.end(), 0);
    // Root lookup with path compression; linking the roots of every agreeing pair j < i makes
    // grouping transitive.
    std::function<int(int)> find = [&](int i) { return comp[i] == i ? i : comp[i] = find(comp[i]); };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < i; ++j)
            if (agree(boxes[i].x, boxes[i].y, boxes[i].rx, boxes[i].ry,
                      boxes[j].x, boxes[j].y, boxes[j].rx, boxes[j].ry))
                comp[find(i)] = find(j);
    // Groups in order of their lowest member; integer sums are exact.
    std::vector<Box> groups;
    std::vector<int> groupof(n, -1);
    for (int i = 0; i < n; ++i) {
        int r = find(i);
        if (groupof[r] == -1) {
            groupof[r] = (int)groups.size();
            groups.push_back({0, 0, 0, 0, 0});
        }
        Box& g = groups[groupof[r]];
        g.x += boxes[i].x;
        g.y += boxes[i].y;
        g.rx += boxes[i].rx;
        g.ry += boxes[i].ry;
        g.members += 1;
    }
    // Averages divide in float and add 0.5 before truncating, so halves round up for these
    // positive values: centres 51 and 56 give 107 / 2 = 53.5, stored as 54.
    for (Box& g : groups) {
        float f = (float)g.members;
        g.x = (int)((double)((float)g.x / f) + 0.5);
        g.y = (int)((double)((float)g.y / f) + 0.5);
        g.rx = (int)((double)((float)g.rx / f) + 0.5);
        g.ry = (int)((double)((float)g.ry / f) + 0.5);
    }
    std::vector<int> flag(groups.size(), 1);
    // Each round judges one group with flag 1 and the fewest members, the lowest index winning
    // ties, so each group is judged once. Flag 1 means unjudged, 0 judged and kept, -1 dropped.
    for (size_t round = 0; round < groups.size(); ++round) {
        size_t s = 0;
        int fewest = n + 1;
        for (size_t g = 0; g < groups.size(); ++g)
            if (flag[g] == 1 && groups[g].members < fewest)
                fewest = groups[g].members, s = g;
        flag[s] = 0;
        for (size_t j = 0; j < groups.size(); ++j) {
            // Dropped groups no longer suppress anything; kept and unjudged groups still do.
            if (j == s || flag[j] == -1)
                continue;
            const Box &a = groups[s], &b = groups[j];
            // Overlap counts pixels inclusively. Centres 51 and 57 with half-size 10 share 15
            // columns by 21 rows, and 315 / 441 = 0.71 exceeds 0.3.
            int ox = std::max(0, std::min(a.x + a.rx, b.x + b.rx) - std::max(a.x - a.rx, b.x - b.rx) + 1);
            int oy = std::max(0, std::min(a.y + a.ry, b.y + b.ry) - std::max(a.y - a.ry, b.y - b.ry) + 1);
            float inter = (float)(ox * oy);
            float r = std::max(inter / (float)((2 * a.rx + 1) * (2 * a.ry + 1)),
                               inter / (float)((2 * b.rx + 1) * (2 * b.ry + 1)));
            if ((double)r > 0.3) {
                flag[s] = -1;
                break;
            }
        }
    }
    std::vector<Box> out;
    for (size_t g = 0; g < groups.size(); ++g)
        if (flag[g] != -1)
            out.push_back(groups[g]);
    return out;
}
