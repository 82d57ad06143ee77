// Stages 14 to 19: counts, quotas, ranges, the first and last rows and a few
// rows that show the structure are known; the other rows are left to training.

#include "profilebuild.h"
#include "profilegroups.h"

namespace {

// One stage's known facts, as the tables for stages 14 to 19 give them.
struct Facts {
    int stage, nrows, cutoff;
    int perdlevel[10];
    StageValues values;
    int threshzero, distinct;
    int mostat802;       // rows on (8, 0, -2), the most on any position
    int repeatedgroups;  // (position, thresh) shared by two or three rows
};

const Facts facts[] = {
    {14, 1200, -546001, {525, 142, 86, 129, 94, 61, 76, 24, 55, 8},
     {-28576, 30730, -124246, 111155, -119420, 84547}, 48, 699, 9, 8},
    {15, 1400, -622090, {600, 174, 96, 159, 99, 69, 87, 31, 66, 19},
     {-34158, 29953, -126441, 93357, -131072, 107254}, 59, 760, 9, 11},
    {16, 1600, -612645, {674, 216, 109, 185, 109, 89, 94, 38, 73, 13},
     {-29961, 29394, -128780, 95877, -124496, 90530}, 72, 806, 13, 23},
    {17, 1800, -670343, {759, 233, 141, 198, 128, 84, 111, 46, 85, 15},
     {-33929, 28692, -126937, 113186, -121193, 119465}, 99, 861, 13, 38},
    {18, 2000, -734069, {861, 266, 151, 215, 142, 102, 109, 48, 91, 15},
     {-36809, 41691, -126210, 114248, -130955, 114154}, 91, 897, 14, 50},
    {19, 2000, -837387, {842, 284, 154, 226, 129, 102, 108, 51, 88, 16},
     {-35557, 31318, -121692, 120263, -127943, 109877}, 103, 915, 11, 48},
};

// Row place, dlevel, dy, dx, thresh, above, below.
const PinnedRow pinned14[] = {
    {1, 0, -10, -9, 9448, 43808, -1460},
    {1199, 9, 1, 1, 10001, 27029, -5864},
    {1200, 9, 1, 1, 10001, 16998, -3721},
};
const PinnedRow pinned15[] = {
    {1, 0, -10, -10, -2838, 4052, -13425},
    {15, 0, -10, 4, 1850, -14060, 3980},
    {16, 0, -10, 4, -573, 5897, -9873},
    {17, 0, -10, 4, 0, -8204, 8048},
    {18, 0, -10, 4, -318, 6292, -8626},
    {19, 0, -10, 4, 0, -7522, 7224},
    {373, 0, 2, -3, -16639, 465, -131072},
    {1400, 9, 1, 1, -19231, -1743, 32265},
};
const PinnedRow pinned16[] = {
    {1, 0, -10, -10, 2082, -14752, 3968},
    {1069, 3, -1, -1, 0, -11229, 14448},
    {1070, 3, -1, -1, 9052, 23522, -3401},
    {1071, 3, -1, -1, 0, -6912, 9006},
    {1072, 3, -1, -1, -11495, 1524, -38640},
    {1073, 3, -1, -1, 0, -7475, 9251},
    {1074, 3, -1, -1, 6979, 16091, -3669},
    {1575, 8, 1, -1, 28677, -128780, 447},
    {1600, 9, 1, 1, -12111, -3417, 17781},
};
const PinnedRow pinned17[] = {
    {1, 0, -10, -10, 2220, -17819, 4601},
    {314, 0, -1, -1, -20338, -460, 119465},
    {1800, 9, 1, 1, 13104, 20471, -2864},
};
const PinnedRow pinned18[] = {
    {1, 0, -10, -9, 0, -7703, 7081},
    {1623, 4, 3, 4, 41691, 109185, -578},
    {1702, 5, 1, -2, -36809, 572, -96131},
    {2000, 9, 1, 1, -9038, -4499, 13539},
};
const PinnedRow pinned19[] = {
    {1, 0, -10, -10, 862, -12083, 5681},
    {1186, 2, -1, -5, 22371, 120263, -444},
    {2000, 9, 1, 1, 8238, 14189, -3752},
};

DescriptiveFigures figuresof(const Facts& s)
{
    DescriptiveFigures f;
    f.threshzero = s.threshzero;
    f.distinctpositions = s.distinct;
    f.maxrowsonposition = s.mostat802;
    f.positionrows.push_back({8, 0, -2, s.mostat802});
    // In stages 15 and 19, (8, 0, -1) carries as many rows.
    if (s.stage == 15 || s.stage == 19)
        f.positionrows.push_back({8, 0, -1, s.mostat802});
    // Rows 15 to 19 of stage 15 and rows 1069 to 1074 of stage 16 show
    // the five and the six rows of one position.
    if (s.stage == 15)
        f.positionrows.push_back({0, -10, 4, 5});
    if (s.stage == 16)
        f.positionrows.push_back({3, -1, -1, 6});
    f.repeatedgroups = s.repeatedgroups;
    f.identicalrows = 0;
    return f;
}

// Every dlevel group uses both ends of the reach on both axes; the sum of
// every row's smaller weight and that of every row's larger weight each stay
// below 2^26 in magnitude.
template <int N>
StageProfile profileof(const Facts& s, const PinnedRow (&pinned)[N], const DescriptiveFigures* figures)
{
    StageProfile p = startprofile(s.stage, s.nrows, s.cutoff, s.perdlevel, OffsetRule::bothendsbothaxes, s.values,
                                  BoundRule::weightsums, 1LL << 26);
    p.pinned.assign(pinned, pinned + N);
    p.figures = figures;
    return p;
}

}  // namespace

const StageProfile* profiles1419(int n)
{
    static const DescriptiveFigures f14 = figuresof(facts[0]), f15 = figuresof(facts[1]),
                                    f16 = figuresof(facts[2]), f17 = figuresof(facts[3]),
                                    f18 = figuresof(facts[4]), f19 = figuresof(facts[5]);
    static const StageProfile p14 = profileof(facts[0], pinned14, &f14),
                              p15 = profileof(facts[1], pinned15, &f15),
                              p16 = profileof(facts[2], pinned16, &f16),
                              p17 = profileof(facts[3], pinned17, &f17),
                              p18 = profileof(facts[4], pinned18, &f18),
                              p19 = profileof(facts[5], pinned19, &f19);
    switch (n) {
    case 14:
        return &p14;
    case 15:
        return &p15;
    case 16:
        return &p16;
    case 17:
        return &p17;
    case 18:
        return &p18;
    case 19:
        return &p19;
    }
    return nullptr;
}
