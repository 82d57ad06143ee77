// Stages 20 to 24: counts, quotas, ranges, the first row of every dlevel
// group, the last row and a few more rows are known, with a detailed profile
// of each table; the other rows are left to training. Stage 24's cutoff is
// the value at dgate 0.

#include <vector>

#include "profilebuild.h"
#include "profilegroups.h"

namespace {

// One stage's known facts, as the profiles of stages 20 to 24 give them.
struct Facts {
    // Holds no row count: profileof passes 2000 for every stage in this range, so only the cutoff
    // varies per stage.
    int stage, cutoff;
    // Rows per dlevel 0 to 9, summing to 2000 for each stage; for stage 20, 862 + 254 + 150 + 237
    // + 146 + 93 + 112 + 43 + 87 + 16 = 2000.
    int perdlevel[10];
    // Distinct positions per dlevel; they sum to distinct, as in stage 20, where 349 + 163 + 93 +
    // 102 + 63 + 38 + 40 + 15 + 21 + 7 = 891.
    int positionsperdlevel[10];
    StageValues values;
    // The three thresh counts cover every row: stage 20 has 925 + 991 + 84 = 2000.
    int threshnegative, threshpositive, threshzero;
    // These two also sum to 2000 in every stage, as in stage 20, where 1026 + 974 = 2000.
    int abovegreater, abovesmaller;
    int distinct;
    // Its entries sum to distinct, and its length equals mostat802 with a final entry of 1. Stage
    // 20 has 14 entries and one position with 14 rows.
    std::vector<int> rowsperposition;  // [k - 1]: positions with k rows
    int mostat802;                     // rows on (8, 0, -2), the most on any position
    // Kept apart here; figuresof also stores their sum as repeatedgroups.
    int repeatedpairs, repeatedtriples;
    int bottomreads, bottomreadsnegative;  // dlevel 6, dy +3
    int rightreads, rightreadsnegative;    // dlevel 6, dx +3
    int lastcolumnreads;                   // dlevel 0, dx +10
};

// Entries follow the field order of Facts, and facts[0] to facts[4] are stages 20 to 24. Stage 20
// reads 925, 991, 84 for the thresh counts, 1026, 974 for above, 891 distinct, then 14, 52, 1, 14,
// 3, 23, 9, 33.
const Facts facts[] = {
    {20, -819598, {862, 254, 150, 237, 146, 93, 112, 43, 87, 16}, {349, 163, 93, 102, 63, 38, 40, 15, 21, 7},
     {-36931, 42985, -124580, 110650, -129963, 124099}, 925, 991, 84, 1026, 974, 891,
     {363, 252, 122, 77, 42, 20, 7, 3, 1, 2, 0, 0, 1, 1}, 14, 52, 1, 14, 3, 23, 9, 33},
    {21, -844738, {883, 256, 143, 215, 135, 100, 108, 44, 96, 20}, {346, 168, 99, 88, 64, 41, 40, 17, 22, 8},
     {-39197, 48706, -130234, 121067, -127511, 119322}, 914, 970, 116, 998, 1002, 893,
     {366, 253, 121, 75, 44, 14, 10, 7, 0, 1, 1, 0, 0, 1}, 14, 46, 3, 12, 2, 23, 10, 36},
    {22, -752659, {871, 258, 158, 221, 123, 101, 113, 51, 91, 13}, {349, 163, 102, 92, 62, 40, 40, 19, 22, 5},
     {-32562, 33280, -128395, 123252, -123473, 116531}, 907, 985, 108, 1029, 971, 894,
     {373, 233, 147, 65, 36, 22, 8, 7, 0, 1, 1, 0, 0, 0, 1}, 15, 50, 6, 16, 4, 30, 17, 26},
    {23, -743024, {869, 257, 160, 212, 127, 99, 116, 48, 86, 26}, {347, 158, 94, 95, 56, 38, 41, 18, 21, 9},
     {-38193, 36146, -128391, 103361, -126531, 102450}, 942, 952, 106, 1016, 984, 877,
     {340, 259, 126, 75, 33, 26, 12, 2, 2, 0, 0, 1, 1}, 13, 42, 2, 15, 4, 27, 13, 26},
    {24, -727941, {850, 268, 154, 209, 130, 100, 130, 46, 90, 23}, {349, 163, 99, 93, 62, 40, 44, 19, 23, 8},
     {-35566, 39106, -119177, 120343, -120468, 110352}, 912, 980, 108, 1032, 968, 900,
     {373, 249, 141, 63, 37, 19, 8, 3, 3, 1, 1, 1, 0, 0, 1}, 15, 43, 5, 18, 4, 24, 10, 23},
};

// Row place, dlevel, dy, dx, thresh, above, below.
const PinnedRow pinned20[] = {
    {1, 0, -10, -8, 0, -8629, 7835},        {457, 0, 1, -7, 5504, -30750, 2392},
    {863, 1, -8, -8, 16647, 65810, -1103},  {1117, 2, -6, -5, 4709, 15112, -4187},
    {1267, 3, -5, -4, -2949, 5358, -11974}, {1504, 4, -4, -4, 7742, -20839, 2656},
    {1650, 5, -3, -3, 8980, -21824, 2927},  {1743, 6, -3, -3, -1710, -11995, 11409},
    {1855, 7, -2, -2, -20645, -1496, 48545}, {1898, 8, -2, -2, 0, -15679, 10130},
    {1985, 9, -1, -1, -3606, 4150, -15492}, {2000, 9, 1, 1, 14620, 20861, -2583},
};
// Each table pins row 1, the first row of every dlevel group and row 2000. Each group's first row
// is one past the running sum of perdlevel; for stage 21, 883 rows of dlevel 0 put dlevel 1 at row
// 884.
const PinnedRow pinned21[] = {
    {1, 0, -10, -9, 0, -8678, 7946},         {2, 0, -10, -9, 0, -7528, 6662},
    {516, 0, 1, 3, 2816, 23394, -12719},     {884, 1, -8, -8, 0, -8356, 6929},
    {1140, 2, -6, -5, 3876, 13613, -4921},   {1283, 3, -5, -5, 9761, -30292, 2128},
    {1498, 4, -4, -4, -10498, -2672, 19409}, {1633, 5, -3, -3, 12027, -28479, 1890},
    {1733, 6, -3, -3, -2132, -8773, 8890},   {1841, 7, -2, -2, 18932, -49800, 972},
    {1885, 8, -2, -2, 0, -18333, 11739},     {1981, 9, -1, -1, 2223, 7570, -8610},
    {2000, 9, 1, 1, -3879, -6202, 7938},
};
// Rows 1 to 3 all sit on (0, -10, -10). Row 1866, past dlevel 7's first row at 1846, is pinned as
// well.
const PinnedRow pinned22[] = {
    {1, 0, -10, -10, 0, -8542, 7014},          {2, 0, -10, -10, -11833, 1010, -53454},
    {3, 0, -10, -10, 0, -7857, 6803},          {872, 1, -8, -8, 12774, 42546, -1270},
    {1130, 2, -6, -3, -2715, 5345, -13828},    {1288, 3, -5, -4, -8069, 2850, -22373},
    {1509, 4, -4, -4, -11971, -2625, 23408},   {1632, 5, -3, -3, -16593, 1658, -34741},
    {1733, 6, -3, -3, 4153, -15481, 4925},     {1846, 7, -2, -2, 23963, -75672, 828},
    {1866, 7, 0, 2, 33280, -105812, 577},      {1897, 8, -2, -2, 0, -17619, 11633},
    {1988, 9, 0, -1, 16309, -45597, 1354},     {2000, 9, 1, 1, 13094, 18685, -3013},
};
// Rows 3 and 4 share position (0, -10, -7) and thresh 17069, so they form one of the stage's
// repeated pairs.
const PinnedRow pinned23[] = {
    {1, 0, -10, -9, 0, -8335, 7316},         {2, 0, -10, -9, -731, 6165, -9279},
    {3, 0, -10, -7, 17069, -117692, 482},    {4, 0, -10, -7, 17069, -113015, 502},
    {154, 0, -5, -9, 14336, -104921, 523},   {870, 1, -8, -8, 1954, -15231, 5401},
    {1127, 2, -6, -3, -92, 8050, -10028},    {1287, 3, -5, -4, -3691, 4489, -12706},
    {1499, 4, -4, -3, -6021, 5949, -21238},  {1626, 5, -3, -2, -5073, 4980, -16750},
    {1725, 6, -3, -3, 0, -17857, 12550},     {1841, 7, -2, -2, -4368, -5191, 10008},
    {1889, 8, -2, -2, -8363, -6679, 17394},  {1975, 9, -1, -1, -4705, 3666, -18222},
    {2000, 9, 1, 1, -4830, -6307, 9631},
};
// Stage 24's 850 dlevel 0 rows put the first dlevel 1 row at 851.
const PinnedRow pinned24[] = {
    {1, 0, -10, -10, -3279, 4191, -17432},   {2, 0, -10, -10, 0, -7825, 6574},
    {463, 0, 1, -6, 3712, 21875, -7542},     {851, 1, -8, -8, 0, -9357, 7477},
    {1119, 2, -6, -4, -23853, 669, -74627},  {1273, 3, -5, -4, -451, 6592, -7915},
    {1482, 4, -4, -4, -10043, -3485, 20996}, {1612, 5, -3, -3, 9860, -25446, 2834},
    {1712, 6, -3, -3, -1543, -10265, 9853},  {1842, 7, -2, -2, -17956, -2069, 37159},
    {1888, 8, -2, -2, 0, -17540, 11452},     {1978, 9, -1, -1, 2305, 8056, -8730},
    {2000, 9, 1, 1, 8450, 14075, -3744},
};

// Copies the stated facts into a DescriptiveFigures. It derives repeatedgroups and sets
// identicalrows to 0. Each dlevel is given the full -reach to +reach span on both axes.
DescriptiveFigures figuresof(const Facts& s)
{
    DescriptiveFigures f;
    f.threshnegative = s.threshnegative;
    f.threshpositive = s.threshpositive;
    f.threshzero = s.threshzero;
    f.abovegreater = s.abovegreater;
    f.abovesmaller = s.abovesmaller;
    f.distinctpositions = s.distinct;
    f.rowsperposition = s.rowsperposition;
    // The (8, 0, -2) position carries the most rows, so the same count fills both the maximum and
    // that position's entry.
    f.maxrowsonposition = s.mostat802;
    f.positionrows.push_back({8, 0, -2, s.mostat802});
    f.repeatedpairs = s.repeatedpairs;
    f.repeatedtriples = s.repeatedtriples;
    // For stage 20, 52 pairs and 1 triple give 53 groups.
    f.repeatedgroups = s.repeatedpairs + s.repeatedtriples;
    f.identicalrows = 0;
    f.bottomreads = s.bottomreads;
    f.bottomreadsnegative = s.bottomreadsnegative;
    f.rightreads = s.rightreads;
    f.rightreadsnegative = s.rightreadsnegative;
    f.lastcolumnreads = s.lastcolumnreads;
    for (int d = 0; d < 10; d++) {
        const int r = stagereach[d];
        f.positionsperdlevel[d] = s.positionsperdlevel[d];
        // Passes -reach to +reach for both dy and dx, matching the everyvalue offset rule that
        // profileof sets.
        setoffsetsused(f, d, -r, r, -r, r);
    }
    // Stage 22's dlevel 9 group never uses dy -1.
    if (s.stage == 22)
        f.dyused[9][0] = 0;
    return f;
}

// Every dlevel group uses every offset from -reach to +reach on both axes,
// except that stage 22's dlevel 9 group never uses dy -1; the larger absolute
// votes of all rows add up to less than 2^26.
template <int N>
StageProfile profileof(const Facts& s, const PinnedRow (&pinned)[N], const DescriptiveFigures* figures)
{
    // The row count is fixed at 2000 and every dlevel gets OffsetRule::everyvalue. The bound 1 <<
    // 26 = 67108864 is what checkbound compares the summed larger absolute votes against.
    StageProfile p = startprofile(s.stage, 2000, s.cutoff, s.perdlevel, OffsetRule::everyvalue, s.values,
                                  BoundRule::largerabs, 1LL << 26);
    // checkoffsets then faults any dlevel 9 row with dy -1 and stops requiring that value. The
    // dyused change in figuresof describes the same gap.
    if (s.stage == 22)
        p.excludeddy[9] = {-1};
    // N is deduced from the array, so each pinned table is copied whole.
    p.pinned.assign(pinned, pinned + N);
    // Only the pointer is stored, so the figures must outlive the profile. profiles2024 keeps both
    // in function-local statics.
    p.figures = figures;
    return p;
}

}  // namespace

// Returns a pointer to a profile built once on the first call; any n other than 20 to 24 gives
// nullptr.
const StageProfile* profiles2024(int n)
{
    // The figures are declared before the profiles, so each profile's figures pointer refers to an
    // object that is already initialised.
    static const DescriptiveFigures f20 = figuresof(facts[0]), f21 = figuresof(facts[1]),
                                    f22 = figuresof(facts[2]), f23 = figuresof(facts[3]),
                                    f24 = figuresof(facts[4]);
    static const StageProfile p20 = profileof(facts[0], pinned20, &f20),
                              p21 = profileof(facts[1], pinned21, &f21),
                              p22 = profileof(facts[2], pinned22, &f22),
                              p23 = profileof(facts[3], pinned23, &f23),
                              p24 = profileof(facts[4], pinned24, &f24);
    // Every case returns the address of a static, which stays valid for the rest of the program.
    switch (n) {
    case 20:
        return &p20;
    case 21:
        return &p21;
    case 22:
        return &p22;
    case 23:
        return &p23;
    case 24:
        return &p24;
    }
    return nullptr;
}
