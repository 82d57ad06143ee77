// Every profile must be one that some table can meet: its counts add up, its
// pinned rows obey its own rules, and its figures agree with each other.
// Stages 2 to 4 are pinned in full, so their pinned rows must pass their
// own profile.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "profilebuild.h"
#include "stagecheck.h"

namespace {

// A pinned field equal to anyvalue is free; every other value is fixed.
bool fixed(int v)
{
    return v != anyvalue;
}

// dlevel of the 1-based row place, by the profile's quotas; -1 past the end.
int groupofrow(const StageProfile& p, int row)
{
    // This walks the cumulative quotas. A zero quota adds nothing, so no row lands in that group.
    // With quotas 3, 0, 0, 0, 3, row 4 falls in dlevel 4.
    int end = 0;
    for (int d = 0; d < 10; d++) {
        end += p.perdlevel[d];
        if (row <= end)
            return d;
    }
    return -1;
}

// First and last row place of dlevel d.
void grouprows(const StageProfile& p, int d, int& first, int& last)
{
    // For an empty group, last ends one before first. With quotas 3, 0, 0, 0, 3, 0, 0, 2, dlevel 7
    // spans rows 7 to 8.
    first = 1;
    for (int k = 0; k < d; k++)
        first += p.perdlevel[k];
    last = first + p.perdlevel[d] - 1;
}

bool excludeddy(const StageProfile& p, int d, int dy)
{
    return std::find(p.excludeddy[d].begin(), p.excludeddy[d].end(), dy) != p.excludeddy[d].end();
}

bool demandsbothends(OffsetRule rule)
{
    return rule == OffsetRule::bothendsbothaxes || rule == OffsetRule::everyvalue;
}

void expectpinnedconsistent(const StageProfile& p)
{
    // previous starts at 0, so the strict check below also requires the first place to be at least
    // 1 and rules out duplicate places.
    int previous = 0;
    const PinnedRow* before = nullptr;
    for (const PinnedRow& pin : p.pinned) {
        SCOPED_TRACE("row " + std::to_string(pin.row));
        EXPECT_GT(pin.row, previous) << "pinned rows out of row order";
        EXPECT_GE(pin.row, 1);
        EXPECT_LE(pin.row, p.nrows);
        previous = pin.row;
        // groupofrow returns -1 past the quotas, which fails the dlevel check for any fixed
        // dlevel.
        const int d = groupofrow(p, pin.row);
        if (fixed(pin.dlevel)) {
            EXPECT_EQ(pin.dlevel, d) << "dlevel outside the group that its place falls in";
        }
        // d is -1 for a place past the quotas, so this guard keeps stagereach from being indexed
        // out of range.
        if (d >= 0 && fixed(pin.dy) && fixed(pin.dx)) {
            EXPECT_LE(std::abs(pin.dy), stagereach[d]);
            EXPECT_LE(std::abs(pin.dx), stagereach[d]);
            EXPECT_FALSE(excludeddy(p, d, pin.dy)) << "uses a dy that its group never uses";
            // Where the group must reach both ends of dy, its first row sits at
            // the smallest dy it may use and its last row at the largest.
            int first = 0, last = 0;
            grouprows(p, d, first, last);
            // Excluded dy values at either end narrow the range inward: reach 1 with dy -1
            // excluded gives lo 0.
            int lo = -stagereach[d], hi = stagereach[d];
            while (excludeddy(p, d, lo))
                lo++;
            while (excludeddy(p, d, hi))
                hi--;
            if (demandsbothends(p.offsets[d]) && pin.row == first) {
                EXPECT_EQ(pin.dy, lo) << "first row of dlevel " << d;
            }
            if (demandsbothends(p.offsets[d]) && pin.row == last) {
                EXPECT_EQ(pin.dy, hi) << "last row of dlevel " << d;
            }
        }
        if (fixed(pin.thresh)) {
            EXPECT_GE(pin.thresh, p.threshmin);
            EXPECT_LE(pin.thresh, p.threshmax);
        }
        if (fixed(pin.above)) {
            EXPECT_GE(pin.above, p.abovemin);
            EXPECT_LE(pin.above, p.abovemax);
            EXPECT_NE(pin.above, 0);
        }
        if (fixed(pin.below)) {
            EXPECT_GE(pin.below, p.belowmin);
            EXPECT_LE(pin.below, p.belowmax);
            EXPECT_NE(pin.below, 0);
        }
        if (fixed(pin.above) && fixed(pin.below)) {
            EXPECT_NE(pin.above > 0, pin.below > 0) << "votes of one sign";
        }
        // anyvalue is INT_MIN, never 0, so only a fixed thresh of 0 triggers these checks.
        if (pin.thresh == 0) {
            if (fixed(pin.above)) {
                EXPECT_LT(pin.above, 0) << "thresh 0 with a positive above";
            }
            if (fixed(pin.below)) {
                EXPECT_GT(pin.below, 0) << "thresh 0 with a negative below";
            }
        }
        // Pinned rows in place order must also stand in (dlevel, dy, dx) order.
        if (before && fixed(before->dy) && fixed(before->dx) && fixed(pin.dy) && fixed(pin.dx)) {
            const bool ordered = before->dlevel != pin.dlevel ? before->dlevel < pin.dlevel
                                 : before->dy != pin.dy      ? before->dy < pin.dy
                                                             : before->dx <= pin.dx;
            EXPECT_TRUE(ordered) << "after row " << before->row;
        }
        // before points into p.pinned, which is not changed during the loop.
        before = &pin;
    }
}

void expectfiguresconsistent(const StageProfile& p, const DescriptiveFigures& f)
{
    // rowsperposition[k] counts positions that hold k + 1 rows. For example, [2, 0, 1] means 3
    // positions, 5 rows, at most 3 rows on one position, and 1 shared position.
    if (!f.rowsperposition.empty()) {
        int positions = 0, rows = 0, most = 0;
        for (size_t k = 0; k < f.rowsperposition.size(); k++) {
            positions += f.rowsperposition[k];
            rows += (int)(k + 1) * f.rowsperposition[k];
            if (f.rowsperposition[k] > 0)
                most = (int)k + 1;
        }
        EXPECT_EQ(positions, f.distinctpositions) << "positions per row count against distinct positions";
        EXPECT_EQ(rows, p.nrows) << "positions per row count against the row count";
        if (f.maxrowsonposition != unstated) {
            EXPECT_EQ(most, f.maxrowsonposition);
        }
        if (f.sharedpositions != unstated) {
            // Shared positions are all those that do not hold exactly one row.
            EXPECT_EQ(positions - f.rowsperposition[0], f.sharedpositions);
        }
    }
    int positions = 0;
    // The per-dlevel counts are summed against distinct positions only when all ten are stated.
    bool everydlevel = true;
    for (int d = 0; d < 10; d++) {
        const int n = f.positionsperdlevel[d];
        if (n == unstated) {
            everydlevel = false;
            continue;
        }
        positions += n;
        // A dlevel has (2·reach + 1)² offsets, e.g. 9 at reach 1, and cannot use more positions
        // than it has rows.
        const int side = 2 * stagereach[d] + 1;
        EXPECT_LE(n, side * side) << "dlevel " << d;
        EXPECT_LE(n, p.perdlevel[d]) << "dlevel " << d;
    }
    if (everydlevel && f.distinctpositions != unstated) {
        EXPECT_EQ(positions, f.distinctpositions) << "positions per dlevel against distinct positions";
    }
    if (f.distinctpositions != unstated) {
        EXPECT_LE(f.distinctpositions, p.nrows);
        if (f.sharedpositions != unstated) {
            EXPECT_LE(f.sharedpositions, f.distinctpositions);
        }
    }
    // Every row's thresh is zero, negative or positive, so the three stated counts must cover
    // every row.
    if (f.threshzero != unstated && f.threshnegative != unstated && f.threshpositive != unstated) {
        EXPECT_EQ(f.threshzero + f.threshnegative + f.threshpositive, p.nrows);
    }
    // Rows with equal above and below count in neither figure, so stated counts that add to nrows
    // assert that no such row exists.
    if (f.abovegreater != unstated && f.abovesmaller != unstated) {
        EXPECT_EQ(f.abovegreater + f.abovesmaller, p.nrows);
    }
    // Equality leaves no room for a (position, thresh) shared by four or more rows.
    if (f.repeatedpairs != unstated && f.repeatedtriples != unstated && f.repeatedgroups != unstated) {
        EXPECT_EQ(f.repeatedpairs + f.repeatedtriples, f.repeatedgroups);
    }
    if (f.readspast != unstated) {
        // readspast counts only rows of dlevels 1 to 9.
        EXPECT_LE(f.readspast, p.nrows - p.perdlevel[0]);
    }
    for (const PositionRows& pr : f.positionrows) {
        // A position cannot hold more rows than its dlevel's quota.
        EXPECT_LE(pr.rows, p.perdlevel[pr.dlevel]);
        if (f.maxrowsonposition != unstated) {
            EXPECT_LE(pr.rows, f.maxrowsonposition);
        }
    }
    for (int d = 0; d < 10; d++) {
        // Offset ranges are checked only for dlevels flagged as used; their ends must be ordered
        // and within reach.
        if (!f.offsetsused[d])
            continue;
        const int r = stagereach[d];
        EXPECT_LE(-r, f.dyused[d][0]);
        EXPECT_LE(f.dyused[d][0], f.dyused[d][1]);
        EXPECT_LE(f.dyused[d][1], r);
        EXPECT_LE(-r, f.dxused[d][0]);
        EXPECT_LE(f.dxused[d][0], f.dxused[d][1]);
        EXPECT_LE(f.dxused[d][1], r);
    }
    // Pinned rows with thresh 0 cannot outnumber the stated count.
    if (f.threshzero != unstated) {
        int zero = 0;
        for (const PinnedRow& pin : p.pinned)
            zero += pin.thresh == 0;
        EXPECT_LE(zero, f.threshzero);
    }
}

TEST(Profiles, EveryStageFrom2To24HasOne)
{
    // Stages 1 and 25 lie outside the profiled range and must return null.
    EXPECT_EQ(findprofile(1), nullptr);
    EXPECT_EQ(findprofile(25), nullptr);
    for (int n = 2; n <= 24; n++) {
        const StageProfile* p = findprofile(n);
        ASSERT_NE(p, nullptr) << "stage " << n;
        EXPECT_EQ(p->stage, n);
        // The pointer comparison requires findprofile to return the same stored profile on each
        // call.
        EXPECT_EQ(findprofile(n), p) << "the same profile on every call";
    }
}

TEST(Profiles, AreConsistentWithThemselves)
{
    for (int n = 2; n <= 24; n++) {
        SCOPED_TRACE("stage " + std::to_string(n));
        const StageProfile& p = *findprofile(n);
        // The quotas over the ten dlevels must add up to the row count.
        EXPECT_EQ(std::accumulate(p.perdlevel, p.perdlevel + 10, 0), p.nrows) << "quotas against the row count";
        EXPECT_LE(p.nrows, 2000);
        // Each stage's ranges must be ordered and sit inside the cascade-wide limits.
        EXPECT_LE(cascadethreshmin, p.threshmin);
        EXPECT_LE(p.threshmin, p.threshmax);
        EXPECT_LE(p.threshmax, cascadethreshmax);
        EXPECT_LE(cascadeabovemin, p.abovemin);
        EXPECT_LE(p.abovemin, p.abovemax);
        EXPECT_LE(p.abovemax, cascadeabovemax);
        EXPECT_LE(cascadebelowmin, p.belowmin);
        EXPECT_LE(p.belowmin, p.belowmax);
        EXPECT_LE(p.belowmax, cascadebelowmax);
        EXPECT_LE(p.bound, 1LL << 31) << "a bound that would let the score overflow";
        expectpinnedconsistent(p);
        if (p.figures)
            expectfiguresconsistent(p, *p.figures);
    }
}

// The last row of every stage from 2 to 24 reads the plane nine levels
// coarser at offset (1, 1).
TEST(Profiles, PinTheLastRowAtDlevel9Offset1And1)
{
    for (int n = 2; n <= 24; n++) {
        const StageProfile& p = *findprofile(n);
        ASSERT_FALSE(p.pinned.empty()) << "stage " << n;
        // Pins are held in place order, so the back entry has the highest place, which must be the
        // last row.
        const PinnedRow& last = p.pinned.back();
        EXPECT_EQ(last.row, p.nrows) << "stage " << n;
        EXPECT_EQ(last.dlevel, 9) << "stage " << n;
        EXPECT_EQ(last.dy, 1) << "stage " << n;
        EXPECT_EQ(last.dx, 1) << "stage " << n;
    }
}

TEST(Profiles, FullyPinnedStagesPassWithTheirPinnedRows)
{
    for (int n = 2; n <= 4; n++) {
        const StageProfile& p = *findprofile(n);
        // Fully pinned means one pin per row, so the pins in order form a whole table.
        ASSERT_EQ((int)p.pinned.size(), p.nrows) << "stage " << n;
        std::vector<Stump> rows;
        // Each pin's fields are copied in Stump field order: dlevel, dy, dx, thresh, above, below.
        for (const PinnedRow& pin : p.pinned)
            rows.push_back({pin.dlevel, pin.dy, pin.dx, pin.thresh, pin.above, pin.below});
        // The profile's own cutoff is passed, so the cutoff rule holds by construction.
        const StageCheck c = checkstage(p, rows.data(), (int)rows.size(), p.cutoff);
        EXPECT_TRUE(c.passed) << formatcheck(c);
        ASSERT_NE(p.figures, nullptr);
        EXPECT_TRUE(p.figures->exact) << "stage " << n;
    }
}

}  // namespace
