// Stages 5 to 8: counts, quotas, ranges and the first and last rows are
// known; the other rows are left to training.

#include "profilebuild.h"
#include "profilegroups.h"

namespace {

// One stage's known facts, as the tables for stages 5 to 8 give them.
struct Facts {
    int stage, nrows, cutoff;
    int perdlevel[10];
    StageValues values;
    int threshzero, distinct, shared, most;
    int repeatedgroups;  // (position, thresh) shared by two rows
    int readspast;
};

const Facts facts[] = {
    {5, 194, -279393, {89, 12, 3, 26, 11, 12, 22, 6, 11, 2}, {-17788, 19198, -109988, 77300, -109020, 50162},
     2, 170, 23, 3, 0, 18},
    {6, 432, -450780, {206, 45, 20, 39, 25, 21, 35, 10, 26, 5}, {-20159, 27462, -120669, 85027, -102432, 54326},
     7, 353, 66, 4, 0, 38},
    {7, 595, -458715, {270, 62, 31, 59, 40, 33, 45, 17, 33, 5}, {-24698, 31200, -125131, 100095, -113203, 65727},
     12, 442, 121, 5, 1, 63},
    {8, 675, -418366, {324, 74, 37, 61, 43, 38, 48, 15, 31, 4}, {-25919, 23538, -114333, 113192, -114181, 73358},
     26, 490, 146, 5, 1, 60},
};

// Row place, dlevel, dy, dx, thresh, above, below.
const PinnedRow pinned5[] = {
    {1, 0, -10, 4, -600, 11850, -19249},
    {2, 0, -10, 4, 408, -17310, 12598},
    {194, 9, 1, 1, -8939, -11030, 37025},
};
const PinnedRow pinned6[] = {
    {1, 0, -10, -9, 0, -14580, 12916},
    {2, 0, -10, -5, -2032, 6774, -19269},
    {432, 9, 1, 1, 13327, 41504, -5640},
};
const PinnedRow pinned7[] = {
    {1, 0, -10, -1, 2052, -22278, 6841},
    {2, 0, -10, 2, 2362, -25571, 6044},
    {595, 9, 1, 1, -9617, -7544, 29445},
};
const PinnedRow pinned8[] = {
    {1, 0, -10, -10, 0, -11280, 9908},
    {2, 0, -10, -1, 0, -9585, 9626},
    {675, 9, 1, 1, 10021, 22156, -4236},
};

DescriptiveFigures figuresof(const Facts& s)
{
    DescriptiveFigures f;
    f.threshzero = s.threshzero;
    f.distinctpositions = s.distinct;
    f.sharedpositions = s.shared;
    f.maxrowsonposition = s.most;
    f.repeatedgroups = s.repeatedgroups;
    f.repeatedpairs = s.repeatedgroups;
    f.readspast = s.readspast;
    // The one shared (position, thresh) of stages 7 and 8 sits on a position of three and of four rows.
    if (s.stage == 7)
        f.positionrows.push_back({0, -9, 5, 3});
    if (s.stage == 8)
        f.positionrows.push_back({0, -8, 10, 4});
    return f;
}

// Every group reaches its full reach on at least one axis; dlevel 0 reaches
// both ends of both axes.
template <int N>
StageProfile profileof(const Facts& s, const PinnedRow (&pinned)[N], const DescriptiveFigures* figures)
{
    StageProfile p = startprofile(s.stage, s.nrows, s.cutoff, s.perdlevel, OffsetRule::fullreachoneaxis, s.values,
                                  BoundRule::scoremagnitude, 16000000);
    p.offsets[0] = OffsetRule::bothendsbothaxes;
    p.pinned.assign(pinned, pinned + N);
    p.figures = figures;
    return p;
}

}  // namespace

const StageProfile* profiles0508(int n)
{
    static const DescriptiveFigures f5 = figuresof(facts[0]), f6 = figuresof(facts[1]), f7 = figuresof(facts[2]),
                                    f8 = figuresof(facts[3]);
    static const StageProfile p5 = profileof(facts[0], pinned5, &f5), p6 = profileof(facts[1], pinned6, &f6),
                              p7 = profileof(facts[2], pinned7, &f7), p8 = profileof(facts[3], pinned8, &f8);
    switch (n) {
    case 5:
        return &p5;
    case 6:
        return &p6;
    case 7:
        return &p7;
    case 8:
        return &p8;
    }
    return nullptr;
}
