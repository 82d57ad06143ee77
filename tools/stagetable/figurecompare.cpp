/*
 * Builds the lines that set a stage table's measured descriptive figures beside stated ones. Each
 * line carries a name, the two texts and whether they agree. Single counts go through
 * Lines::scalar. Histograms, positions, per-dlevel counts and offset ranges get their own
 * agreement rules. A figure the stated set leaves unstated is shown as "-" and counts as agreeing,
 * and per-position or per-dlevel lines appear only where the stated set gives a value.
 */
#include <string>
#include <vector>

#include "stagefigures.h"

namespace {

std::string text(int v)
{
    // The unstated marker prints as "-" on either side.
    return v == unstated ? std::string("-") : std::to_string(v);
}

std::string range(int lo, int hi)
{
    return std::to_string(lo) + " to " + std::to_string(hi);
}

std::string position(const PositionRows& p)
{
    return "(" + std::to_string(p.dlevel) + ", " + std::to_string(p.dy) + ", " + std::to_string(p.dx) + ")";
}

// Space-separated entries; unstated ones shown as "-".
std::string list(const int* v, int n)
{
    std::string s;
    for (int i = 0; i < n; i++) {
        if (i)
            s += ' ';
        s += text(v[i]);
    }
    return s;
}

class Lines {
public:
    std::vector<FigureLine> lines;

    void scalar(const char* name, int measured, int stated)
    {
        // An unstated figure always counts as agreeing, so only stated figures can produce a
        // mismatch.
        lines.push_back({name, text(measured), text(stated), stated == unstated || stated == measured});
    }
    void pair(const std::string& name, const std::string& measured, const std::string& stated, bool matches)
    {
        lines.push_back({name, measured, stated, matches});
    }
};

// Positions per row count, with trailing zero entries dropped.
std::vector<int> trimmed(std::vector<int> v)
{
    // Trailing zeros are dropped, so {5, 2, 0, 0} equals {5, 2}.
    while (!v.empty() && v.back() == 0)
        v.pop_back();
    return v;
}

}  // namespace

std::vector<FigureLine> comparefigures(const DescriptiveFigures& m, const DescriptiveFigures* stated)
{
    const DescriptiveFigures none;
    // stated may be null; then a default-constructed set is compared against.
    const DescriptiveFigures& s = stated ? *stated : none;
    Lines out;

    out.scalar("rows with thresh 0", m.threshzero, s.threshzero);
    out.scalar("rows with negative thresh", m.threshnegative, s.threshnegative);
    out.scalar("rows with positive thresh", m.threshpositive, s.threshpositive);
    out.scalar("rows with above > below", m.abovegreater, s.abovegreater);
    out.scalar("rows with above < below", m.abovesmaller, s.abovesmaller);
    out.scalar("distinct positions", m.distinctpositions, s.distinctpositions);
    out.scalar("positions with more than one row", m.sharedpositions, s.sharedpositions);
    out.scalar("most rows on one position", m.maxrowsonposition, s.maxrowsonposition);

    {
        const std::vector<int> mh = trimmed(m.rowsperposition);
        const std::vector<int> sh = trimmed(s.rowsperposition);
        // An empty stated histogram means it is not stated: it shows "-" and agrees with any
        // measured histogram.
        const bool known = !s.rowsperposition.empty();
        out.pair("positions with 1, 2, .. rows", mh.empty() ? "-" : list(mh.data(), (int)mh.size()),
                 known ? list(sh.data(), (int)sh.size()) : "-", !known || mh == sh);
    }
    for (size_t i = 0; i < s.positionrows.size(); i++) {
        const PositionRows& p = s.positionrows[i];
        // The measured count comes from the entry with the same index, with no check that its
        // position equals p's. An index past the end counts as 0 rows.
        const int measured = i < m.positionrows.size() ? m.positionrows[i].rows : 0;
        out.pair("rows on " + position(p), std::to_string(measured), std::to_string(p.rows), measured == p.rows);
    }
    {
        bool matches = true, known = false;
        // Only dlevels whose stated count is not unstated are compared. If none are, the line
        // shows "-" and agrees.
        for (int d = 0; d < 10; d++) {
            if (s.positionsperdlevel[d] == unstated)
                continue;
            known = true;
            if (s.positionsperdlevel[d] != m.positionsperdlevel[d])
                matches = false;
        }
        out.pair("positions per dlevel 0 .. 9", list(m.positionsperdlevel, 10),
                 known ? list(s.positionsperdlevel, 10) : "-", matches);
    }
    for (int d = 0; d < 10; d++) {
        // Only dlevels that the stated figures mark as used get dy and dx lines. If the measured
        // side did not use that dlevel, it shows "none" and disagrees.
        if (!s.offsetsused[d])
            continue;
        const std::string tag = ", dlevel " + std::to_string(d);
        const bool used = m.offsetsused[d];
        out.pair("dy used" + tag, used ? range(m.dyused[d][0], m.dyused[d][1]) : "none",
                 range(s.dyused[d][0], s.dyused[d][1]),
                 used && m.dyused[d][0] == s.dyused[d][0] && m.dyused[d][1] == s.dyused[d][1]);
        out.pair("dx used" + tag, used ? range(m.dxused[d][0], m.dxused[d][1]) : "none",
                 range(s.dxused[d][0], s.dxused[d][1]),
                 used && m.dxused[d][0] == s.dxused[d][0] && m.dxused[d][1] == s.dxused[d][1]);
    }
    for (int d = 0; d < 10; d++) {
        // dlevels with no stated largest offset get no line.
        if (s.maxoffset[d] == unstated)
            continue;
        out.scalar(("largest |dy| or |dx|, dlevel " + std::to_string(d)).c_str(), m.maxoffset[d], s.maxoffset[d]);
    }

    out.scalar("(position, thresh) pairs", m.repeatedpairs, s.repeatedpairs);
    out.scalar("(position, thresh) triples", m.repeatedtriples, s.repeatedtriples);
    out.scalar("(position, thresh) groups", m.repeatedgroups, s.repeatedgroups);
    out.scalar("rows equal to an earlier row", m.identicalrows, s.identicalrows);
    out.scalar("rows that may read past the plane", m.readspast, s.readspast);
    out.scalar("rows at dlevel 6, dy +3", m.bottomreads, s.bottomreads);
    out.scalar("  of them with negative thresh", m.bottomreadsnegative, s.bottomreadsnegative);
    out.scalar("rows at dlevel 6, dx +3", m.rightreads, s.rightreads);
    out.scalar("  of them with negative thresh", m.rightreadsnegative, s.rightreadsnegative);
    out.scalar("rows at dlevel 0, dx +10", m.lastcolumnreads, s.lastcolumnreads);
    return out.lines;
}
