// The checker on a small synthetic profile: the table that fits passes, and
// each broken table fails exactly the rules that it breaks.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "stagecheck.h"

namespace {

// Eleven rows on dlevels 0, 4, 7 and 9, one group for each offset rule that
// demands something. Sums: smaller weights -1720, larger weights 2420,
// larger absolute votes 2540.
std::vector<Stump> fittingrows()
{
    // Offsets per group: dlevel 0 hits ±10 on both axes, dlevel 4 has dy -4 at reach 4, dlevel 7
    // has |dy| and |dx| 2, and dlevel 9 takes -1, 0 and 1 on both axes. Rows 1 and 8 have thresh
    // 0, each with above < 0 and below > 0.
    return {
        {0, -10, -10, 0, -500, 400}, {0, 0, 0, 1000, 300, -200}, {0, 10, 10, -2000, -100, 600},
        {4, -4, 0, 500, 250, -250},  {4, 1, 1, -300, -150, 350}, {4, 2, 4, 100, 120, -130},
        {7, -2, 0, 700, 100, -100},  {7, 1, 2, 0, -50, 60},      {9, -1, -1, 200, 80, -90},
        {9, 0, 0, -200, -70, 70},    {9, 1, 1, 900, 90, -80},
    };
}

StageProfile fittingprofile()
{
    StageProfile p{};
    p.stage = 99;
    p.nrows = 11;
    p.cutoff = -1234;
    const int perdlevel[10] = {3, 0, 0, 0, 3, 0, 0, 2, 0, 3};
    for (int d = 0; d < 10; d++) {
        p.perdlevel[d] = perdlevel[d];
        p.offsets[d] = OffsetRule::withinreach;
    }
    p.offsets[0] = OffsetRule::bothendsbothaxes;
    p.offsets[4] = OffsetRule::fullreachoneaxis;
    p.offsets[7] = OffsetRule::fullreachbothaxes;
    p.offsets[9] = OffsetRule::everyvalue;
    p.threshmin = -3000;
    p.threshmax = 3000;
    p.abovemin = p.belowmin = -1000;
    p.abovemax = p.belowmax = 1000;
    // The largest |score| here is max(2420, 1720) = 2420, under 5000; the bound cases move the
    // bound to 2420 and 2421 to show that it is strict.
    p.boundrule = BoundRule::scoremagnitude;
    p.bound = 5000;
    // Row 1 is pinned in full; row 11 is pinned only in position and thresh.
    p.pinned = {{1, 0, -10, -10, 0, -500, 400}, {11, 9, 1, 1, 900, anyvalue, anyvalue}};
    p.figures = nullptr;
    return p;
}

struct Subject {
    // profile.figures may point at figures in the same Subject; that pointer stays valid because
    // each case changes the Subject in place and the Subject is never copied.
    StageProfile profile = fittingprofile();
    std::vector<Stump> rows = fittingrows();
    // This matches the profile's cutoff, so the unchanged table passes the cutoff rule.
    int cutoff = -1234;
    DescriptiveFigures figures;
};

struct BreakCase {
    const char* name;
    void (*change)(Subject&);
    std::vector<StageRule> fails;  // exactly these rules fail; none: the table passes
};

// Each case changes the fitting table and names the failing rules in rule order. Moving row 4 to
// dlevel 3 keeps order and reach, and dlevel 4 keeps dx 4 at its reach, so only perdlevel fails.
// Setting row 11 to dlevel 10 strips +1 from dlevel 9 and breaks its pin, but not the order.
const BreakCase cases[] = {
    {"unchanged", [](Subject&) {}, {}},
    {"a row dropped", [](Subject& s) { s.rows.erase(s.rows.begin() + 1); },
     {StageRule::rowcount, StageRule::perdlevel, StageRule::pinned}},
    {"other cutoff", [](Subject& s) { s.cutoff = -1233; }, {StageRule::cutoff}},
    {"a row moved to another dlevel", [](Subject& s) { s.rows[3].dlevel = 3; }, {StageRule::perdlevel}},
    {"a dlevel beyond 9", [](Subject& s) { s.rows[10].dlevel = 10; },
     {StageRule::perdlevel, StageRule::offsets, StageRule::pinned}},
    {"two rows swapped", [](Subject& s) { std::swap(s.rows[8], s.rows[9]); }, {StageRule::order}},
    {"a row beyond reach", [](Subject& s) { s.rows[1].dx = 11; }, {StageRule::reach}},
    {"both ends: dx +10 missing", [](Subject& s) { s.rows[2].dx = 9; }, {StageRule::offsets}},
    {"one axis: no row at reach 4",
     [](Subject& s) {
         // Now dy spans -3 to 2 and dx 0 to 3, so neither axis reaches 4, while the rows stay in
         // order.
         s.rows[3].dy = -3;
         s.rows[5].dx = 3;
     },
     {StageRule::offsets}},
    {"both axes: dx short of reach 2", [](Subject& s) { s.rows[7].dx = 1; }, {StageRule::offsets}},
    {"every value: dy 0 missing", [](Subject& s) { s.rows[9].dy = 1; }, {StageRule::offsets}},
    {"excluded dy used", [](Subject& s) { s.profile.excludeddy[9] = {0}; }, {StageRule::offsets}},
    {"excluded dy left out",
     [](Subject& s) {
         // Row 10 becomes (9, 1, 0): dy 0 is gone but excluded, and dx still takes -1, 0 and 1.
         s.profile.excludeddy[9] = {0};
         s.rows[9].dy = 1;
     },
     {}},
    {"thresh at its maximum", [](Subject& s) { s.rows[1].thresh = 3000; }, {}},
    {"thresh above its range", [](Subject& s) { s.rows[1].thresh = 3001; }, {StageRule::thresh}},
    {"above below its range", [](Subject& s) { s.rows[4].above = -1001; }, {StageRule::above}},
    {"below above its range", [](Subject& s) { s.rows[4].below = 1001; }, {StageRule::below}},
    {"votes of one sign", [](Subject& s) { s.rows[3].below = 250; }, {StageRule::votesigns}},
    {"a vote of 0", [](Subject& s) { s.rows[3].above = 0; }, {StageRule::votesigns}},
    {"thresh 0 with positive above",
     [](Subject& s) {
         // The signs stay opposite, so only threshzero fails, not votesigns.
         s.rows[7].above = 50;
         s.rows[7].below = -60;
     },
     {StageRule::threshzero}},
    {"pinned field changed", [](Subject& s) { s.rows[0].above = -501; }, {StageRule::pinned}},
    {"unpinned field of a pinned row changed", [](Subject& s) { s.rows[10].above = 91; }, {}},
    {"pinned row past the end", [](Subject& s) { s.profile.pinned.push_back({12, 9, 1, 1, 1, 1, -1}); },
     {StageRule::pinned}},
    {"score magnitude at the bound", [](Subject& s) { s.profile.bound = 2420; }, {StageRule::bound}},
    {"score magnitude just below the bound", [](Subject& s) { s.profile.bound = 2421; }, {}},
    {"weight sum at the bound",
     [](Subject& s) {
         s.profile.boundrule = BoundRule::weightsums;
         s.profile.bound = 2420;
     },
     {StageRule::bound}},
    {"smaller weights at the bound",
     [](Subject& s) {
         // Mirrored votes: the smaller weights now sum to -2420, the larger to 1720.
         for (Stump& r : s.rows) {
             const int above = r.above;
             // Row 8 (thresh 0) becomes above -60, below 50, so threshzero still holds.
             r.above = -r.below;
             r.below = -above;
         }
         // Row 1's pin fixes its original votes, so the pins are cleared to keep the failure to
         // the bound rule alone.
         s.profile.pinned.clear();
         s.profile.boundrule = BoundRule::weightsums;
         s.profile.bound = 2420;
     },
     {StageRule::bound}},
    {"larger absolute votes at the bound",
     [](Subject& s) {
         // 2540 equals the sum of the larger absolute votes, and the bound is strict.
         s.profile.boundrule = BoundRule::largerabs;
         s.profile.bound = 2540;
     },
     {StageRule::bound}},
    {"larger absolute votes just below the bound",
     [](Subject& s) {
         s.profile.boundrule = BoundRule::largerabs;
         s.profile.bound = 2541;
     },
     {}},
    {"exact figure that does not hold",
     [](Subject& s) {
         s.figures.exact = true;
         // The fitting table has 11 distinct positions, so 10 fails once exact is set.
         s.figures.distinctpositions = 10;
         s.profile.figures = &s.figures;
     },
     {StageRule::figures}},
    {"descriptive figure that does not hold",
     [](Subject& s) {
         // Without exact, a mismatched figure shows in the report but breaks no rule.
         s.figures.distinctpositions = 10;
         s.profile.figures = &s.figures;
     },
     {}},
    {"exact figures that hold",
     [](Subject& s) {
         s.figures.exact = true;
         s.figures.distinctpositions = 11;
         // The readspast value is 3 because rows (4, 2, 4), (7, 1, 2) and (9, 1, 1) sit at their
         // reach, and dlevel 0 rows are not counted.
         s.figures.readspast = 3;
         s.profile.figures = &s.figures;
     },
     {}},
};

std::vector<StageRule> failing(const StageCheck& c)
{
    std::vector<StageRule> out;
    // This keeps the order of c.rules, which the expected lists must follow because whole strings
    // are compared.
    for (const RuleOutcome& r : c.rules)
        if (r.applies && !r.ok)
            out.push_back(r.rule);
    return out;
}

std::string names(const std::vector<StageRule>& rules)
{
    std::string s;
    for (StageRule r : rules)
        s += std::string(s.empty() ? "" : ", ") + rulename(r);
    // An empty list reads "none" so a mismatch message stays readable.
    return s.empty() ? "none" : s;
}

TEST(StageCheck, FailsExactlyTheRulesThatATableBreaks)
{
    for (const BreakCase& bc : cases) {
        SCOPED_TRACE(bc.name);
        Subject s;
        bc.change(s);
        const StageCheck c = checkstage(s.profile, s.rows.data(), (int)s.rows.size(), s.cutoff);
        EXPECT_EQ(names(failing(c)), names(bc.fails)) << formatcheck(c);
        EXPECT_EQ(c.passed, bc.fails.empty());
    }
}

TEST(StageCheck, ReportNamesEveryRuleAndTheVerdict)
{
    Subject s;
    // Row 5 (index 4) gets above -1001, which breaks only the above range rule.
    s.rows[4].above = -1001;
    const std::string report = formatcheck(checkstage(s.profile, s.rows.data(), (int)s.rows.size(), s.cutoff));
    for (int i = 0; i < stagerulecount; i++)
        EXPECT_NE(report.find(rulename((StageRule)i)), std::string::npos) << rulename((StageRule)i);
    // FAIL padded to 6 columns and the rule name to 18 give the exact spacing searched for here.
    EXPECT_NE(report.find("FAIL  above range       row 5: above -1001 outside -1000 to 1000"), std::string::npos)
        << report;
    EXPECT_NE(report.find("stage 99 FAILS its profile: 1 rule broken"), std::string::npos) << report;
}

TEST(StageCheck, EmptyTableFailsWithoutReadingRows)
{
    Subject s;
    // A null row pointer with zero rows must be handled without being dereferenced.
    const StageCheck c = checkstage(s.profile, nullptr, 0, s.cutoff);
    EXPECT_FALSE(c.passed);
    EXPECT_EQ(names(failing(c)), names({StageRule::rowcount, StageRule::perdlevel, StageRule::pinned}));
}

}  // namespace
