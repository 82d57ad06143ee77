#pragma once
// The result matrix of a call: one row per final detection of two or more
// members, with the axes swapped back to MATLAB's view of the image.

#include "../common/finaldetectionlist.h"

// Number of result rows: the records 0 .. count - 1 with members >= 2.
int reportedcount(FinalDetectionList* finals);

// Writes the rows column by column into p, which holds 3 x rows doubles:
// column 1 the MATLAB column of the centre (y + 1), column 2 its MATLAB row
// (x + 1), column 3 the width (2 x rx). rows is reportedcount(finals).
void writeresult(FinalDetectionList* finals, int rows, double* p);
