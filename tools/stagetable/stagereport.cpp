/*
 * Formats a StageCheck as text: a header, one padded line per rule, a figure table that flags
 * mismatches, and the verdict.
 */
#include <string>

#include "stagecheck.h"

namespace {

std::string padded(const std::string& s, size_t width)
{
    // A string already at or past the width still gets one space, so columns never run together.
    return s.size() >= width ? s + " " : s + std::string(width - s.size(), ' ');
}

}  // namespace

std::string formatcheck(const StageCheck& c)
{
    const std::string stage = "stage " + std::to_string(c.stage);
    std::string out = stage + ": " + std::to_string(c.nrows) + " rows, cutoff " + std::to_string(c.cutoff) + "\n";
    int broken = 0;
    for (const RuleOutcome& r : c.rules) {
        // Rules that do not apply show "-" and never count as broken.
        const char* mark = !r.applies ? "-" : r.ok ? "ok" : "FAIL";
        if (r.applies && !r.ok)
            broken++;
        out += padded(mark, 6) + padded(rulename(r.rule), 18) + r.detail + "\n";
    }
    out += "\n" + padded("figure", 36) + padded("table", 24) + "stated\n";
    for (const FigureLine& f : c.figures)
        out += padded(f.name, 36) + padded(f.measured, 24) + f.stated + (f.matches ? "" : "   differs") + "\n";
    out += "\n";
    // The verdict follows c.passed; broken only supplies the count.
    if (c.passed)
        out += stage + " passes its profile\n";
    else
        out += stage + " FAILS its profile: " + std::to_string(broken) + (broken == 1 ? " rule" : " rules") +
               " broken\n";
    return out;
}
