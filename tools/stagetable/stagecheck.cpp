/*
 * Checks one stage's table of Stump rows against its StageProfile. checkstage resets one
 * RuleOutcome per StageRule and runs a check for each. Each check gathers messages in a Faults,
 * and settle turns them into ok and a detail string. Rows with a dlevel outside 0 to 9 are
 * reported by checkcounts, then skipped by the reach and offset checks. Measured figures count
 * toward passing only when the profile marks them exact, and the stage passes only if every
 * applicable rule is ok.
 */
#include "stagecheck.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The first few faults of a rule and how many there are in all.
class Faults {
public:
    // Holds at most five messages, the first five added.
    std::vector<std::string> shown;
    int count = 0;

    void add(const std::string& fault)
    {
        // The post-increment counts every fault but keeps only the first five. With 7 faults,
        // text() shows five and then "; and 2 more".
        if (count++ < 5)
            shown.push_back(fault);
    }
    std::string text() const
    {
        std::string s;
        for (size_t i = 0; i < shown.size(); i++)
            s += (i ? "; " : "") + shown[i];
        if (count > (int)shown.size())
            s += "; and " + std::to_string(count - (int)shown.size()) + " more";
        return s;
    }
};

// Takes long long, so ints and the long long sums in checkbound format alike.
std::string str(long long v)
{
    return std::to_string(v);
}

// Turns a zero-based index into the one-based numbering that pinned rows use: index 0 gives "row
// 1".
std::string rowname(int i)
{
    return "row " + std::to_string(i + 1);
}

std::string position(const Stump& s)
{
    return "(" + str(s.dlevel) + ", " + str(s.dy) + ", " + str(s.dx) + ")";
}

// The range 0 to 9 is what makes indexing per[10], groups[10] and stagereach safe.
bool validdlevel(int d)
{
    return d >= 0 && d <= 9;
}

// Compares (dlevel, dy, dx) lexicographically. Equal positions return false, so repeated rows
// never count as out of order.
bool before(const Stump& a, const Stump& b)
{
    if (a.dlevel != b.dlevel)
        return a.dlevel < b.dlevel;
    if (a.dy != b.dy)
        return a.dy < b.dy;
    return a.dx < b.dx;
}

// The whenok text appears only when no fault was added; otherwise the fault list is the detail.
void settle(RuleOutcome& out, const Faults& faults, const std::string& whenok)
{
    out.ok = faults.count == 0;
    out.detail = out.ok ? whenok : faults.text();
}

// Rows with a bad dlevel are reported and left uncounted. Their absence then also shows up as a
// count mismatch for some group.
void checkcounts(const StageProfile& p, const Stump* rows, int n, RuleOutcome& out)
{
    Faults faults;
    int per[10] = {};
    for (int i = 0; i < n; i++) {
        if (validdlevel(rows[i].dlevel))
            per[rows[i].dlevel]++;
        else
            faults.add(rowname(i) + ": dlevel " + str(rows[i].dlevel) + " outside 0 .. 9");
    }
    for (int d = 0; d < 10; d++)
        if (per[d] != p.perdlevel[d])
            faults.add("dlevel " + str(d) + ": " + str(per[d]) + " rows, " + str(p.perdlevel[d]) + " expected");
    // On success the detail is the ten measured counts, space-separated.
    std::string counts;
    for (int d = 0; d < 10; d++)
        counts += (d ? " " : "") + str(per[d]);
    settle(out, faults, counts);
}

// Compares neighbours only, so one misplaced row yields at most two faults. The message names the
// later row of each pair.
void checkorder(const Stump* rows, int n, RuleOutcome& out)
{
    Faults faults;
    for (int i = 1; i < n; i++)
        if (before(rows[i], rows[i - 1]))
            faults.add(rowname(i) + " " + position(rows[i]) + " after " + position(rows[i - 1]));
    settle(out, faults, "ascending by (dlevel, dy, dx)");
}

void checkreach(const Stump* rows, int n, RuleOutcome& out)
{
    Faults faults;
    for (int i = 0; i < n; i++) {
        const Stump& s = rows[i];
        if (!validdlevel(s.dlevel))
            continue;
        // Each dlevel has its own reach; a row exceeding it on either axis is reported once.
        const int r = stagereach[s.dlevel];
        if (std::abs(s.dy) > r || std::abs(s.dx) > r)
            faults.add(rowname(i) + " " + position(s) + " beyond reach " + str(r));
    }
    settle(out, faults, "every row within the reach of its dlevel");
}

const char* offsetrulename(OffsetRule rule)
{
    switch (rule) {
    case OffsetRule::withinreach:
        return "within reach";
    case OffsetRule::fullreachoneaxis:
        return "full reach on one axis";
    case OffsetRule::fullreachbothaxes:
        return "full reach on both axes";
    case OffsetRule::bothendsbothaxes:
        return "both ends of both axes";
    case OffsetRule::everyvalue:
        return "every value on both axes";
    }
    return "unknown rule";
}

// Offsets used by one dlevel group, indexed by offset + 10.
class GroupOffsets {
public:
    // rows counts the group's members, and empty groups are skipped later. dy and dx are indexed
    // by offset + 10 to cover -10 to 10.
    int rows = 0;
    bool dy[21] = {};
    bool dx[21] = {};

    // Values outside -10 to 10 return false before any indexing, so the reach-based loops never
    // read past the arrays.
    bool hasdy(int v) const { return v >= -10 && v <= 10 && dy[v + 10]; }
    bool hasdx(int v) const { return v >= -10 && v <= 10 && dx[v + 10]; }
};

bool excluded(const std::vector<int>& ex, int v)
{
    return std::find(ex.begin(), ex.end(), v) != ex.end();
}

// First records which offsets each dlevel group uses, then tests every non-empty group against its
// own OffsetRule.
void checkoffsets(const StageProfile& p, const Stump* rows, int n, RuleOutcome& out)
{
    GroupOffsets groups[10];
    for (int i = 0; i < n; i++) {
        const Stump& s = rows[i];
        if (!validdlevel(s.dlevel))
            continue;
        GroupOffsets& g = groups[s.dlevel];
        g.rows++;
        // Offsets outside -10 to 10 are not recorded; checkreach reports rows beyond reach.
        if (s.dy >= -10 && s.dy <= 10)
            g.dy[s.dy + 10] = true;
        if (s.dx >= -10 && s.dx <= 10)
            g.dx[s.dx + 10] = true;
    }
    Faults faults;
    int checked = 0;
    for (int d = 0; d < 10; d++) {
        const GroupOffsets& g = groups[d];
        // A group with no rows has nothing demanded of it and is left out of the checked count.
        if (g.rows == 0)
            continue;
        checked++;
        const int r = stagereach[d];
        const std::vector<int>& ex = p.excludeddy[d];
        const std::string group = "dlevel " + str(d) + " (" + offsetrulename(p.offsets[d]) + "): ";
        // Using an excluded dy is a fault in its own right, whatever the group's rule.
        for (int v : ex)
            if (g.hasdy(v))
                faults.add(group + "uses dy " + str(v) + ", which it never may");
        // An end or value that the group may not use is not required of it.
        auto needdy = [&](int v) { return !excluded(ex, v) && !g.hasdy(v); };
        // No exclusion list exists for dx, so every dx end or value the rule names is required.
        auto needdx = [&](int v) { return !g.hasdx(v); };
        std::string missing;
        switch (p.offsets[d]) {
        case OffsetRule::withinreach:
            break;
        case OffsetRule::fullreachoneaxis:
            // Faults only when none of the four ends -r and +r on either axis is present.
            if (needdy(-r) && needdy(r) && needdx(-r) && needdx(r))
                missing = "no row at reach " + str(r) + " on either axis";
            break;
        // Each axis needs at least one of its ends. With r = 3, dx values {-2, 2} give "largest
        // |dx| below reach 3".
        case OffsetRule::fullreachbothaxes:
            if (needdy(-r) && needdy(r))
                missing = "largest |dy| below reach " + str(r);
            if (needdx(-r) && needdx(r))
                missing += std::string(missing.empty() ? "" : ", ") + "largest |dx| below reach " + str(r);
            break;
        // bothendsbothaxes needs both -r and +r on each axis, while everyvalue needs each value
        // from -r to r. With r = 2 and no row at dy 0, everyvalue reports "no dy 0".
        case OffsetRule::bothendsbothaxes:
        case OffsetRule::everyvalue: {
            const bool every = p.offsets[d] == OffsetRule::everyvalue;
            std::string nody, nodx;
            for (int v = -r; v <= r; v++) {
                if (!every && v != -r && v != r)
                    continue;
                if (needdy(v))
                    nody += " " + str(v);
                if (needdx(v))
                    nodx += " " + str(v);
            }
            if (!nody.empty())
                missing = "no dy" + nody;
            if (!nodx.empty())
                missing += std::string(missing.empty() ? "" : ", ") + "no dx" + nodx;
            break;
        }
        }
        if (!missing.empty())
            faults.add(group + missing);
    }
    settle(out, faults, str(checked) + " dlevel groups as their rules say");
}

// The member pointer lets one routine check thresh, above or below. The seen extremes start from
// the first row, and an empty table reports "no rows".
void checkrange(const Stump* rows, int n, int Stump::*field, const char* name, int lo, int hi, RuleOutcome& out)
{
    Faults faults;
    int seenlo = 0, seenhi = 0;
    for (int i = 0; i < n; i++) {
        const int v = rows[i].*field;
        if (i == 0 || v < seenlo)
            seenlo = v;
        if (i == 0 || v > seenhi)
            seenhi = v;
        if (v < lo || v > hi)
            faults.add(rowname(i) + ": " + name + " " + str(v) + " outside " + str(lo) + " to " + str(hi));
    }
    settle(out, faults,
           n ? str(seenlo) + " to " + str(seenhi) + ", within " + str(lo) + " to " + str(hi) : "no rows");
}

void checksigns(const Stump* rows, int n, RuleOutcome& out)
{
    Faults faults;
    for (int i = 0; i < n; i++) {
        const Stump& s = rows[i];
        // A zero vote, or two votes of the same sign, is a fault. For example, above -8629 with
        // below 7835 passes.
        if (s.above == 0 || s.below == 0 || (s.above > 0) == (s.below > 0))
            faults.add(rowname(i) + ": above " + str(s.above) + ", below " + str(s.below));
    }
    settle(out, faults, "every row votes one positive and one negative weight");
}

void checkthreshzero(const Stump* rows, int n, RuleOutcome& out)
{
    Faults faults;
    int zero = 0;
    for (int i = 0; i < n; i++) {
        const Stump& s = rows[i];
        // Only thresh 0 rows are checked, and each must have above < 0 < below.
        if (s.thresh != 0)
            continue;
        zero++;
        if (!(s.above < 0 && s.below > 0))
            faults.add(rowname(i) + ": thresh 0 with above " + str(s.above) + ", below " + str(s.below));
    }
    settle(out, faults, "thresh 0 in " + str(zero) + " of the rows, each with above < 0 < below");
}

void comparefield(Faults& faults, int row, const char* name, int actual, int pinned)
{
    // A pinned field equal to anyvalue is skipped, so a row can be pinned on position and thresh
    // alone.
    if (pinned != anyvalue && actual != pinned)
        faults.add("row " + str(row) + ": " + name + " " + str(actual) + ", " + str(pinned) + " pinned");
}

void checkpinned(const StageProfile& p, const Stump* rows, int n, RuleOutcome& out)
{
    Faults faults;
    for (const PinnedRow& pin : p.pinned) {
        // A pin past the table's end is reported instead of read. n is 0 for a null row pointer,
        // so every pin then counts as missing.
        if (pin.row < 1 || pin.row > n) {
            faults.add("row " + str(pin.row) + " missing: the table has " + str(n) + " rows");
            continue;
        }
        // Pinned rows are numbered from 1, hence the -1.
        const Stump& s = rows[pin.row - 1];
        comparefield(faults, pin.row, "dlevel", s.dlevel, pin.dlevel);
        comparefield(faults, pin.row, "dy", s.dy, pin.dy);
        comparefield(faults, pin.row, "dx", s.dx, pin.dx);
        comparefield(faults, pin.row, "thresh", s.thresh, pin.thresh);
        comparefield(faults, pin.row, "above", s.above, pin.above);
        comparefield(faults, pin.row, "below", s.below, pin.below);
    }
    settle(out, faults, str((long long)p.pinned.size()) + " pinned rows in place");
}

void checkbound(const StageProfile& p, const Stump* rows, int n, RuleOutcome& out)
{
    // smaller and larger sum each row's lower and higher vote, and largerabs sums each row's
    // larger magnitude. A row with above -3 and below 5 adds -3, 5 and 5.
    long long smaller = 0, larger = 0, largerabs = 0;
    for (int i = 0; i < n; i++) {
        const long long a = rows[i].above, b = rows[i].below;
        smaller += std::min(a, b);
        larger += std::max(a, b);
        largerabs += std::max(std::llabs(a), std::llabs(b));
    }
    const long long bound = p.bound;
    std::string measured;
    switch (p.boundrule) {
    // Passes if the greater of |sum of smaller| and |sum of larger| is below the bound.
    case BoundRule::scoremagnitude: {
        const long long most = std::max(std::llabs(smaller), std::llabs(larger));
        out.ok = most < bound;
        measured = "largest |score| " + str(most);
        break;
    }
    case BoundRule::weightsums:
        out.ok = std::llabs(smaller) < bound && std::llabs(larger) < bound;
        measured = "sum of smaller weights " + str(smaller) + ", of larger weights " + str(larger);
        break;
    case BoundRule::largerabs:
        out.ok = largerabs < bound;
        measured = "sum of larger absolute votes " + str(largerabs);
        break;
    }
    // The detail always states the measured sum and the bound, whether or not the check passed.
    out.detail = measured + (out.ok ? ", below " : ", not below ") + str(bound);
}

void checkfigures(const std::vector<FigureLine>& lines, bool exact, RuleOutcome& out)
{
    // applies is false unless the figures are exact. Faults are gathered either way but only
    // reported when exact.
    out.applies = exact;
    Faults faults;
    for (const FigureLine& line : lines)
        if (!line.matches)
            faults.add(line.name + ": " + line.measured + ", " + line.stated + " stated");
    if (!exact) {
        out.ok = true;
        out.detail = "descriptive only for this stage";
        return;
    }
    settle(out, faults, "every stated figure holds");
}

}  // namespace

// Gives each StageRule its display name, or "unknown rule" for a value outside the enum.
const char* rulename(StageRule rule)
{
    switch (rule) {
    case StageRule::rowcount:
        return "row count";
    case StageRule::cutoff:
        return "cutoff";
    case StageRule::perdlevel:
        return "rows per dlevel";
    case StageRule::order:
        return "order";
    case StageRule::reach:
        return "reach";
    case StageRule::offsets:
        return "offset rules";
    case StageRule::thresh:
        return "thresh range";
    case StageRule::above:
        return "above range";
    case StageRule::below:
        return "below range";
    case StageRule::votesigns:
        return "vote signs";
    case StageRule::threshzero:
        return "thresh 0 votes";
    case StageRule::pinned:
        return "pinned rows";
    case StageRule::bound:
        return "vote-sum bound";
    case StageRule::figures:
        return "exact figures";
    }
    return "unknown rule";
}

// Runs every check on one table. The row count and cutoff must equal the profile's exactly.
StageCheck checkstage(const StageProfile& p, const Stump* rows, int nrows, int cutoff)
{
    StageCheck c;
    c.stage = p.stage;
    c.nrows = nrows;
    c.cutoff = cutoff;
    // A null row pointer or a negative count leaves zero rows to scan, while the row count rule
    // still compares nrows as given.
    const int n = rows ? std::max(nrows, 0) : 0;
    // Every outcome is reset before any check runs, so no result carries over between calls.
    for (int i = 0; i < stagerulecount; i++)
        c.rules[i] = RuleOutcome{(StageRule)i, true, false, std::string()};
    // Indexes rules by enum value, so StageRule values must run from 0 to stagerulecount - 1.
    auto rule = [&](StageRule r) -> RuleOutcome& { return c.rules[(int)r]; };

    RuleOutcome& count = rule(StageRule::rowcount);
    count.ok = nrows == p.nrows;
    count.detail = str(nrows) + " rows" + (count.ok ? "" : ", " + str(p.nrows) + " expected");
    RuleOutcome& cut = rule(StageRule::cutoff);
    cut.ok = cutoff == p.cutoff;
    cut.detail = str(cutoff) + (cut.ok ? "" : ", " + str(p.cutoff) + " expected");

    checkcounts(p, rows, n, rule(StageRule::perdlevel));
    checkorder(rows, n, rule(StageRule::order));
    checkreach(rows, n, rule(StageRule::reach));
    checkoffsets(p, rows, n, rule(StageRule::offsets));
    checkrange(rows, n, &Stump::thresh, "thresh", p.threshmin, p.threshmax, rule(StageRule::thresh));
    checkrange(rows, n, &Stump::above, "above", p.abovemin, p.abovemax, rule(StageRule::above));
    checkrange(rows, n, &Stump::below, "below", p.belowmin, p.belowmax, rule(StageRule::below));
    checksigns(rows, n, rule(StageRule::votesigns));
    checkthreshzero(rows, n, rule(StageRule::threshzero));
    checkpinned(p, rows, n, rule(StageRule::pinned));
    checkbound(p, rows, n, rule(StageRule::bound));

    // p.figures may be null; the null case is handled on the line after next.
    const DescriptiveFigures measured = measurefigures(rows, n, p.figures);
    c.figures = comparefigures(measured, p.figures);
    // Only a present profile with exact figures makes the figures rule count toward passing.
    checkfigures(c.figures, p.figures && p.figures->exact, rule(StageRule::figures));

    // A rule with applies false never fails the stage, whatever its ok says.
    c.passed = true;
    for (const RuleOutcome& r : c.rules)
        if (r.applies && !r.ok)
            c.passed = false;
    return c;
}
