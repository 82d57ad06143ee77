// Stages 9 to 13: counts, quotas, ranges and a few telling rows are known;
// the other rows are left to training.

#include "profilebuild.h"
#include "profilegroups.h"

namespace {

// One stage's known facts, as the tables for stages 9 to 13 give them.
struct Facts {
    int stage, nrows, cutoff;
    int perdlevel[10];
    StageValues values;
    int threshzero, distinct, shared, most;
    int repeatedpairs;  // pairs of rows with the same position and thresh
    int readspast;
};

const Facts facts[] = {
    {9, 791, -435840, {351, 89, 47, 79, 48, 47, 60, 14, 47, 9}, {-25401, 29476, -121900, 80445, -116023, 72269},
     35, 536, 183, 6, 2, 86},
    {10, 1000, -447080, {446, 114, 65, 105, 61, 53, 70, 27, 49, 10},
     {-29244, 30361, -126194, 100680, -125864, 88749}, 43, 614, 248, 9, 6, 98},
    {11, 1000, -411749, {444, 117, 74, 94, 72, 53, 67, 23, 50, 6}, {-26018, 33261, -117812, 91212, -120849, 83383},
     52, 638, 238, 8, 5, 97},
    {12, 1000, -506779, {415, 134, 60, 120, 74, 48, 67, 26, 49, 7},
     {-32608, 25819, -128030, 100418, -125876, 91520}, 33, 641, 238, 8, 3, 100},
    {13, 1000, -474606, {427, 121, 64, 123, 74, 54, 55, 28, 46, 8},
     {-28090, 31204, -110015, 111307, -121620, 128378}, 47, 640, 239, 7, 7, 102},
};

// Row place, dlevel, dy, dx, thresh, above, below. Of stage 9's row 15 only
// the position and thresh are known.
const PinnedRow pinned9[] = {
    {1, 0, -10, -10, 0, -9998, 8501},
    {2, 0, -10, -9, 0, -10511, 8681},
    {14, 0, -9, 7, 0, -9733, 9105},
    {15, 0, -9, 7, -821, anyvalue, anyvalue},
    {16, 0, -9, 7, 0, -9314, 8953},
    {142, 0, -1, 1, 2098, 20624, -7791},
    {143, 0, -1, 1, 2098, 14947, -5781},
    {791, 9, 1, 1, 12296, 31601, -4871},
};
const PinnedRow pinned10[] = {
    {1, 0, -10, -9, 0, -10708, 9853},
    {2, 0, -10, -3, -1045, 6014, -12627},
    {1000, 9, 1, 1, 9852, 20335, -4487},
};
const PinnedRow pinned11[] = {
    {1, 0, -10, -8, 0, -8858, 7784},
    {2, 0, -10, 1, -1838, 5126, -14092},
    {1000, 9, 1, 1, -7430, -10770, 25695},
};
const PinnedRow pinned12[] = {
    {1, 0, -10, -10, 956, -13081, 5958},
    {2, 0, -10, -8, -7474, 2222, -28976},
    {1000, 9, 1, 1, -9057, -4617, 13849},
};
const PinnedRow pinned13[] = {
    {1, 0, -10, -10, -16648, -924, 77776},
    {2, 0, -10, -8, 0, -9537, 8009},
    {1000, 9, 1, 1, 7741, 15483, -4431},
};

DescriptiveFigures figuresof(const Facts& s)
{
    DescriptiveFigures f;
    f.threshzero = s.threshzero;
    f.distinctpositions = s.distinct;
    f.sharedpositions = s.shared;
    f.maxrowsonposition = s.most;
    f.repeatedpairs = s.repeatedpairs;
    f.readspast = s.readspast;
    return f;
}

// The largest |dy| and |dx| of every dlevel group both equal its reach.
template <int N>
StageProfile profileof(const Facts& s, const PinnedRow (&pinned)[N], const DescriptiveFigures* figures)
{
    StageProfile p = startprofile(s.stage, s.nrows, s.cutoff, s.perdlevel, OffsetRule::fullreachbothaxes,
                                  s.values, BoundRule::scoremagnitude, 23000000);
    p.pinned.assign(pinned, pinned + N);
    p.figures = figures;
    return p;
}

}  // namespace

const StageProfile* profiles0913(int n)
{
    static const DescriptiveFigures f9 = figuresof(facts[0]), f10 = figuresof(facts[1]),
                                    f11 = figuresof(facts[2]), f12 = figuresof(facts[3]),
                                    f13 = figuresof(facts[4]);
    static const StageProfile p9 = profileof(facts[0], pinned9, &f9), p10 = profileof(facts[1], pinned10, &f10),
                              p11 = profileof(facts[2], pinned11, &f11),
                              p12 = profileof(facts[3], pinned12, &f12),
                              p13 = profileof(facts[4], pinned13, &f13);
    switch (n) {
    case 9:
        return &p9;
    case 10:
        return &p10;
    case 11:
        return &p11;
    case 12:
        return &p12;
    case 13:
        return &p13;
    }
    return nullptr;
}
