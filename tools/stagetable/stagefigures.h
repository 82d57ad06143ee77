#pragma once
// Figures that describe a stage table beyond its binding rules: how its rows
// share positions, how thresholds and votes spread, which rows may read past
// their plane. A profile states the figures known for its stage; the checker
// measures the same figures on a table and reports both side by side.

#include <string>
#include <vector>

#include "detector/stump.h"

// A figure that a profile does not state.
constexpr int unstated = -1;

// A (dlevel, dy, dx) position and the number of rows on it.
struct PositionRows {
    int dlevel, dy, dx;
    int rows;
};

struct DescriptiveFigures {
    bool exact = false;  // every stated figure must hold: the checker enforces them

    int distinctpositions = unstated;
    int sharedpositions = unstated;     // positions with more than one row
    int maxrowsonposition = unstated;
    std::vector<int> rowsperposition;   // [k - 1]: positions with k rows; empty when unstated
    std::vector<PositionRows> positionrows;  // rows on particular positions

    // Per dlevel: positions used, smallest and largest dy and dx used (where
    // offsetsused says so), largest |dy| or |dx|.
    int positionsperdlevel[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    bool offsetsused[10] = {};
    int dyused[10][2] = {};
    int dxused[10][2] = {};
    int maxoffset[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

    int threshzero = unstated;
    int threshnegative = unstated;
    int threshpositive = unstated;
    int abovegreater = unstated;        // rows with above > below
    int abovesmaller = unstated;        // rows with above < below
    int repeatedpairs = unstated;       // (position, thresh) shared by exactly two rows
    int repeatedtriples = unstated;     // (position, thresh) shared by exactly three rows
    int repeatedgroups = unstated;      // (position, thresh) shared by two or more rows
    int identicalrows = unstated;       // rows equal to an earlier row in all six fields

    int readspast = unstated;           // dlevel 1 .. 9 with dy or dx at the positive reach
    int bottomreads = unstated;         // dlevel 6, dy +3
    int bottomreadsnegative = unstated; // ... of them with a negative thresh
    int rightreads = unstated;          // dlevel 6, dx +3
    int rightreadsnegative = unstated;  // ... of them with a negative thresh
    int lastcolumnreads = unstated;     // dlevel 0, dx +10
};

// Every figure of rows[0 .. nrows - 1], with positionrows counted on the
// positions that `wanted` names (none when it is null). Rows whose dlevel is
// outside 0 .. 9 count only in the figures that do not depend on the dlevel.
DescriptiveFigures measurefigures(const Stump* rows, int nrows, const DescriptiveFigures* wanted);

// One figure as measured on a table and as a profile states it.
struct FigureLine {
    std::string name;
    std::string measured;
    std::string stated;  // "-" where the profile does not state it
    bool matches;        // measured equals stated; true where unstated
};

// The figures of `measured` in report order, each beside its stated value.
std::vector<FigureLine> comparefigures(const DescriptiveFigures& measured, const DescriptiveFigures* stated);
