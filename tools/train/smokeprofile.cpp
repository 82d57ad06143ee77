// The made-up stage shape of the smoke run and the tests.

#include "smokeprofile.h"

StageProfile smokeprofile()
{
    StageProfile p{};
    p.stage = 5;
    p.cutoff = -279393;
    const int quotas[10] = {20, 6, 4, 6, 5, 4, 4, 3, 5, 3};
    p.nrows = 0;
    for (int d = 0; d < 10; ++d) {
        p.perdlevel[d] = quotas[d];
        p.nrows += quotas[d];
        p.offsets[d] = OffsetRule::fullreachoneaxis;
    }
    p.offsets[0] = OffsetRule::bothendsbothaxes;
    p.offsets[1] = OffsetRule::fullreachbothaxes;
    p.offsets[3] = OffsetRule::withinreach;
    p.offsets[8] = OffsetRule::everyvalue;
    p.excludeddy[8] = {0};
    p.offsets[9] = OffsetRule::everyvalue;
    p.threshmin = -20000;
    p.threshmax = 20000;
    p.abovemin = -110000;
    p.abovemax = 80000;
    p.belowmin = -110000;
    p.belowmax = 55000;
    p.boundrule = BoundRule::scoremagnitude;
    p.bound = 16000000;
    // Rows 1 and 2 open dlevel 0 at one position, the second with open fields;
    // row 12 splits dlevel 0; row 33 sits inside dlevel 3; the last row closes the table.
    p.pinned = {
        {1, 0, -10, 4, -600, 11850, -19249},
        {2, 0, -10, 4, anyvalue, anyvalue, anyvalue},
        {12, 0, 1, -7, anyvalue, anyvalue, anyvalue},
        {33, 3, 0, 0, 0, anyvalue, anyvalue},
        {60, 9, 1, 1, -8939, -11030, 37025},
    };
    p.figures = nullptr;
    return p;
}
