/*
 * Counts and writes the result rows; both functions skip records with fewer than two members in
 * the same order, so writeresult given reportedcount's value fills exactly 3 x rows doubles.
 */
#include "resultmatrix.h"

int reportedcount(FinalDetectionList* finals)
{
    int rows = 0;
    for (int i = 0; i < finals->count; ++i)
        if ((*finals)[i].members >= 2)
            ++rows;
    return rows;
}

void writeresult(FinalDetectionList* finals, int rows, double* p)
{
    int r = 0;
    for (int i = 0; i < finals->count; ++i) {
        const FinalDetection& d = (*finals)[i];
        if (d.members < 2)
            continue;
        p[r] = (double)(d.y + 1);
        p[r + rows] = (double)(d.x + 1);
        p[r + 2 * rows] = (double)(2 * d.rx);
        ++r;
    }
}
