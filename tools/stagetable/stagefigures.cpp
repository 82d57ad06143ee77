/*
 * Measures a stage table's descriptive figures in one pass over its rows. Thresholds, votes and
 * per-dlevel offsets are tallied directly, while ordered maps count rows per position, per
 * (position, thresh) and per whole row. The maps are then walked to derive the position and
 * repetition figures and, when a wanted set is given, the row counts on its positions.
 */
#include "stagefigures.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <tuple>

#include "stageprofile.h"

namespace {

using Position = std::tuple<int, int, int>;
using PositionThresh = std::tuple<int, int, int, int>;
using WholeRow = std::tuple<int, int, int, int, int, int>;

bool validdlevel(int d)
{
    return d >= 0 && d <= 9;
}

}  // namespace

DescriptiveFigures measurefigures(const Stump* rows, int nrows, const DescriptiveFigures* wanted)
{
    DescriptiveFigures f;
    // Every figure defaults to unstated (-1), so each one this function fills is reset to 0 first,
    // including all ten per-dlevel entries.
    f.threshzero = f.threshnegative = f.threshpositive = 0;
    f.abovegreater = f.abovesmaller = 0;
    f.identicalrows = 0;
    f.readspast = f.bottomreads = f.bottomreadsnegative = 0;
    f.rightreads = f.rightreadsnegative = f.lastcolumnreads = 0;
    for (int d = 0; d < 10; d++) {
        f.positionsperdlevel[d] = 0;
        f.maxoffset[d] = 0;
    }

    std::map<Position, int> perposition;
    std::map<PositionThresh, int> perthresh;
    std::map<WholeRow, int> perrow;
    for (int i = 0; i < nrows; i++) {
        const Stump& s = rows[i];
        perposition[Position(s.dlevel, s.dy, s.dx)]++;
        perthresh[PositionThresh(s.dlevel, s.dy, s.dx, s.thresh)]++;
        // Post-increment means only the second and later copies count, so three equal rows add 2.
        if (perrow[WholeRow(s.dlevel, s.dy, s.dx, s.thresh, s.above, s.below)]++ > 0)
            f.identicalrows++;

        if (s.thresh == 0)
            f.threshzero++;
        else if (s.thresh < 0)
            f.threshnegative++;
        else
            f.threshpositive++;
        // A row whose above equals its below counts in neither figure.
        if (s.above > s.below)
            f.abovegreater++;
        else if (s.above < s.below)
            f.abovesmaller++;

        // This guards the stagereach index; such rows are already counted in the figures above.
        if (!validdlevel(s.dlevel))
            continue;
        const int d = s.dlevel;
        const int reach = stagereach[d];
        // The first row of a dlevel seeds both ends, since the zero defaults would otherwise pull
        // every range to include 0.
        if (!f.offsetsused[d]) {
            f.offsetsused[d] = true;
            f.dyused[d][0] = f.dyused[d][1] = s.dy;
            f.dxused[d][0] = f.dxused[d][1] = s.dx;
        }
        f.dyused[d][0] = std::min(f.dyused[d][0], s.dy);
        f.dyused[d][1] = std::max(f.dyused[d][1], s.dy);
        f.dxused[d][0] = std::min(f.dxused[d][0], s.dx);
        f.dxused[d][1] = std::max(f.dxused[d][1], s.dx);
        f.maxoffset[d] = std::max(f.maxoffset[d], std::max(std::abs(s.dy), std::abs(s.dx)));
        // Only the positive reach counts, and a row at the reach on both axes counts once: (9, 1,
        // 1) with reach 1 adds 1.
        if (d >= 1 && (s.dy == reach || s.dx == reach))
            f.readspast++;
        if (d == 6 && s.dy == 3) {
            f.bottomreads++;
            if (s.thresh < 0)
                f.bottomreadsnegative++;
        }
        if (d == 6 && s.dx == 3) {
            f.rightreads++;
            if (s.thresh < 0)
                f.rightreadsnegative++;
        }
        if (d == 0 && s.dx == 10)
            f.lastcolumnreads++;
    }

    f.distinctpositions = (int)perposition.size();
    f.sharedpositions = 0;
    f.maxrowsonposition = 0;
    for (const auto& [pos, n] : perposition) {
        if (n > 1)
            f.sharedpositions++;
        f.maxrowsonposition = std::max(f.maxrowsonposition, n);
        if ((int)f.rowsperposition.size() < n)
            f.rowsperposition.resize(n, 0);
        // For example, positions holding 1, 1 and 3 rows give [2, 0, 1].
        f.rowsperposition[n - 1]++;
        const int d = std::get<0>(pos);
        if (validdlevel(d))
            f.positionsperdlevel[d]++;
    }

    f.repeatedpairs = f.repeatedtriples = f.repeatedgroups = 0;
    for (const auto& entry : perthresh) {
        const int n = entry.second;
        // This counts groups of any size from two, so a four-row group appears here but in neither
        // pairs nor triples.
        if (n >= 2)
            f.repeatedgroups++;
        if (n == 2)
            f.repeatedpairs++;
        if (n == 3)
            f.repeatedtriples++;
    }

    if (wanted) {
        for (const PositionRows& p : wanted->positionrows) {
            auto it = perposition.find(Position(p.dlevel, p.dy, p.dx));
            // A wanted position with no rows is reported with 0 rows.
            f.positionrows.push_back({p.dlevel, p.dy, p.dx, it == perposition.end() ? 0 : it->second});
        }
    }
    return f;
}
