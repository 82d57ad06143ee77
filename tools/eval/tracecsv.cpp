/*
 * Writes three CSV traces of how the selected faces fare through the detector's steps: one row per
 * face and step with the windows entering and alive, one summary row per face with its best
 * window, and one row per late-ending window with its votes split by dlevel. Each trace writes the
 * missed faces first and then the found ones, labelling each row through selectionname[g]. Step
 * indices are printed as stage numbers through stages.
 */
#include "tracecsv.h"

#include <cstdio>

#include "stagevotes.h"

std::string tracestagescsv(const std::vector<FaceLoss>& faces, const TraceSelection& sel,
                           const std::vector<int>& stages)
{
    std::string out = "file,face,selection,eye_distance,tilt,outcome,stage,entering,alive,"
                      "placed_alive,best_margin,second_margin\n";
    // g = 0 walks sel.missed and g = 1 walks sel.found, and g also picks the row's selection
    // label.
    const std::vector<int>* groups[] = {&sel.missed, &sel.found};
    for (int g = 0; g < 2; ++g)
        for (int i : *groups[g]) {
            const FaceLoss& f = faces[i];
            const FaceWindows& w = f.windows;
            // Rows stop at the first step with no window alive before it. For example, alive =
            // {40, 0, 0} writes step 1 only, because alive[1] is 0. Rows also stop when stages or
            // alive runs out.
            for (size_t s = 1; s < stages.size() && s < w.alive.size() && w.alive[s - 1] > 0;
                 ++s) {
                const std::vector<int> m = enteringmargins(w, s);
                char line[512];
                // The margin fields stay empty when fewer than two entering margins exist. The
                // to_string temporaries live until the end of the full expression, so their c_str
                // pointers stay valid inside snprintf.
                std::snprintf(line, sizeof line, "%s,%d,%s,%.2f,%.2f,%s,%d,%ld,%ld,%ld,%s,%s\n",
                              f.file.c_str(), f.face, selectionname[g], f.traits.eyedistance,
                              f.traits.tilt, outcomename(f.outcome), stages[s], w.alive[s - 1],
                              w.alive[s], placedalive(w, s),
                              m.empty() ? "" : std::to_string(m[0]).c_str(),
                              m.size() < 2 ? "" : std::to_string(m[1]).c_str());
                out += line;
            }
        }
    return out;
}

std::string tracefacescsv(const std::vector<FaceLoss>& faces, const TraceSelection& sel,
                          const std::vector<int>& stages)
{
    std::string out = "file,face,selection,eye_distance,tilt,contrast,brightness,outcome,"
                      "last_stage,expected_level,top_level,placed_positions,placed_windows,"
                      "best_level,best_ratio,best_down,best_side,best_stage,best_margin\n";
    // steps is the last index of stages, so stages needs at least one entry.
    const size_t steps = stages.size() - 1;
    const std::vector<int>* groups[] = {&sel.missed, &sel.found};
    for (int g = 0; g < 2; ++g)
        for (int i : *groups[g]) {
            const FaceLoss& f = faces[i];
            const FaceWindows& w = f.windows;
            // This counts the hit windows marked placed, which is separate from w.placed, the
            // value written as placed_positions.
            const long placed = std::count_if(w.hits.begin(), w.hits.end(),
                                              [](const HitWindow& h) { return h.placed; });
            char line[640];
            // n is the length written so far, and the best-window columns are appended at that
            // offset in the same buffer.
            int n = std::snprintf(line, sizeof line,
                                  "%s,%d,%s,%.2f,%.2f,%.2f,%.2f,%s,%d,%.2f,%d,%ld,%ld",
                                  f.file.c_str(), f.face, selectionname[g], f.traits.eyedistance,
                                  f.traits.tilt, f.traits.contrast, f.traits.brightness,
                                  outcomename(f.outcome), f.last < 0 ? 0 : stages[f.last],
                                  w.expectedlevel, w.toplevel, w.placed, placed);
            const int b = bestwindow(w);
            // A face with no best window gets six empty fields, so every row keeps the header's 19
            // columns.
            if (b >= 0) {
                const HitWindow& h = w.hits[b];
                const bool scored = !h.margins.empty();
                // A window with no margins reports stage 1 and margin 0. Otherwise it reports the
                // stage where endstep says it ended and its last margin.
                std::snprintf(line + n, sizeof line - n, ",%d,%.3f,%.3f,%.3f,%d,%d\n", h.level,
                              h.place.ratio, h.place.down, h.place.side,
                              scored ? stages[endstep(h, steps)] : 1,
                              scored ? h.margins.back() : 0);
            } else {
                std::snprintf(line + n, sizeof line - n, ",,,,,,\n");
            }
            out += line;
        }
    return out;
}

std::string tracewindowscsv(const std::vector<FaceLoss>& faces, const TraceSelection& sel,
                            const std::vector<int>& stages)
{
    // There is one vote column per dlevel, dlevel0 through dlevel9.
    std::string out = "file,face,selection,stage,passed,level,ratio,down,side,margin";
    for (int d = 0; d < dlevelcount; ++d)
        out += ",dlevel" + std::to_string(d);
    out += "\n";
    const size_t steps = stages.size() - 1;
    const std::vector<int>* groups[] = {&sel.missed, &sel.found};
    for (int g = 0; g < 2; ++g)
        for (int i : *groups[g])
            for (const HitWindow& h : faces[i].windows.hits) {
                const size_t s = endstep(h, steps);
                // Only windows that ended at stage 20 or later, with exactly one margin per step
                // up to the end and a vote for each dlevel, are written.
                if (stages[s] < 20 || h.margins.size() != s ||
                    (int)h.dlevelvotes.size() != dlevelcount)
                    continue;
                char line[512];
                std::snprintf(line, sizeof line, "%s,%d,%s,%d,%d,%d,%.3f,%.3f,%.3f,%d",
                              faces[i].file.c_str(), faces[i].face, selectionname[g], stages[s],
                              h.last >= (int)s ? 1 : 0, h.level, h.place.ratio, h.place.down,
                              h.place.side, h.margins.back());
                out += line;
                for (int v : h.dlevelvotes)
                    out += "," + std::to_string(v);
                out += "\n";
            }
    return out;
}
