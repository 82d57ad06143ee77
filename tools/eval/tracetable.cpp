/*
 * Builds facetrace's markdown report from the traced faces and the selection. tracereport
 * concatenates one section per table, and each table comes from a helper that walks the missed and
 * found index lists, and for some tables every face, into the FaceLoss vector. Entry s of a face's
 * alive vector counts its windows after step s, and stages[s] is the stage number printed for that
 * step, so every table indexes alive and stages by the same s. Cells go through median, mean and
 * share, which return '-' for an empty list or pass percent -1 when the whole is 0.
 */
#include "tracetable.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "losstable.h"
#include "stagevotes.h"

namespace {

// v is taken by value, so sorting it leaves the caller's vector untouched; an even count averages
// the two middle values, so 1, 2, 4, 9 gives 3.
std::string median(std::vector<double> v, const char* fmt = "%.0f")
{
    if (v.empty())
        return "-";
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return formatted(fmt, n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]));
}

std::string mean(const std::vector<double>& v, const char* fmt = "%.0f")
{
    if (v.empty())
        return "-";
    double sum = 0;
    for (double x : v)
        sum += x;
    return formatted(fmt, sum / (double)v.size());
}

// A whole of 0 or less passes -1 to percent instead of dividing by zero.
std::string share(long part, long whole)
{
    return percent(whole > 0 ? (double)part / whole : -1.0);
}

// The margins, best first, of the windows that entered step s (1 on).
std::string cell(const std::string& s)
{
    // Each row starts with "| " and every cell closes with " |", which keeps the markdown columns
    // aligned with the headers.
    return " " + s + " |";
}

// Per stage from 2 on: how many windows of the faces enter it and survive,
// and the best and second best margin of those entering.
std::string perstage(const std::vector<FaceLoss>& faces, const TraceSelection& sel,
                     const std::vector<int>& stages)
{
    std::string counts = "| stage | missed: faces entering | windows entering | alive after | "
                         "placed alive after | two or more after | found: faces entering | "
                         "windows entering | alive after | placed alive after | two or more "
                         "after |\n|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    std::string margins = "| stage | missed: best margin | second best | found: best margin | "
                          "second best |\n|---:|---:|---:|---:|---:|\n";
    // Starts at s = 1 because step 0 is stage 1, which no window enters from an earlier step.
    for (size_t s = 1; s < stages.size(); ++s) {
        counts += "| " + std::to_string(stages[s]) + " |";
        margins += "| " + std::to_string(stages[s]) + " |";
        // Missed comes first, then found, matching the column order of both headers.
        for (const std::vector<int>* group : {&sel.missed, &sel.found}) {
            std::vector<double> entering, alive, placed, best, second;
            long two = 0;
            for (int i : *group) {
                const FaceWindows& w = faces[i].windows;
                // A face counts only if its alive vector reaches step s and some window entered
                // step s, so the medians are over the entering faces and not over the whole group.
                if (w.alive.size() <= s || w.alive[s - 1] == 0)
                    continue;
                entering.push_back((double)w.alive[s - 1]);
                alive.push_back((double)w.alive[s]);
                placed.push_back((double)placedalive(w, s));
                // two counts faces; below it is divided by the group's full size, not by the
                // number of entering faces.
                two += w.alive[s] >= 2;
                // Best and second best come from the scored margins of the windows entering step
                // s; an unscored face yields an empty list and adds nothing.
                const std::vector<int> m = enteringmargins(w, s);
                if (!m.empty())
                    best.push_back(m[0]);
                if (m.size() >= 2)
                    second.push_back(m[1]);
            }
            // The first column is the number of entering faces; the other columns are medians over
            // those faces.
            counts += cell(std::to_string(entering.size())) + cell(median(entering)) +
                      cell(median(alive)) + cell(median(placed)) +
                      cell(share(two, (long)group->size()));
            margins += cell(median(best)) + cell(median(second));
        }
        counts += "\n";
        margins += "\n";
    }
    return "Windows: the face's hitting windows (median over the faces that enter the stage "
           "with one); placed: of them those the trainer would take (size within 15 %, centre "
           "within 0.15 eye distances of the expected one); two or more: share of all the "
           "selected faces that keep two hitting windows after the stage.\n\n" +
           counts +
           "\nMargins: score minus the stage's cutoff (a window passes when above 0), medians "
           "over the faces entering the stage; second best over those entering with two or "
           "more windows.\n\n" +
           margins;
}

// Mean votes per dlevel of the given windows of the selected faces.
std::string dlevelrow(const std::string& name, const std::vector<const HitWindow*>& windows)
{
    std::string row = "| " + name + " | " + std::to_string(windows.size()) + " |";
    std::vector<double> margin;
    for (const HitWindow* h : windows)
        margin.push_back(h->margins.back());
    row += cell(mean(margin));
    for (int d = 0; d < dlevelcount; ++d) {
        std::vector<double> v;
        for (const HitWindow* h : windows)
            if ((int)h->dlevelvotes.size() == dlevelcount)
                v.push_back(h->dlevelvotes[d]);
        row += cell(mean(v));
    }
    return row + "\n";
}

std::string dleveltable(const std::vector<FaceLoss>& faces, const TraceSelection& sel,
                        const std::vector<int>& stages)
{
    std::string out = "| windows | count | mean margin |";
    for (int d = 0; d < dlevelcount; ++d)
        out += " dlevel " + std::to_string(d) + " |";
    out += "\n|---|---:|---:|";
    for (int d = 0; d < dlevelcount; ++d)
        out += "---:|";
    out += "\n";
    // steps is the index of the last step; because stages holds step 0 plus one entry per listed
    // stage, steps equals the number of listed stages.
    const size_t steps = stages.size() - 1;
    const std::vector<int>* groups[] = {&sel.missed, &sel.found};
    for (size_t s = 1; s <= steps; ++s) {
        if (stages[s] < 20)
            continue;
        for (int g = 0; g < 2; ++g) {
            std::vector<const HitWindow*> dying, passing;
            for (int i : *groups[g])
                for (const HitWindow& h : faces[i].windows.hits) {
                    // Keeps windows that ended in step s. margins.size() == s means they were
                    // scored through step s, and endstep == s means they died there or, at the
                    // last step, passed it: last = steps goes to passing and last = steps - 1 goes
                    // to dying.
                    if (h.margins.size() != s || endstep(h, steps) != s)
                        continue;
                    (h.last >= (int)s ? passing : dying).push_back(&h);
                }
            const std::string stage = "stage " + std::to_string(stages[s]);
            out += dlevelrow(std::string(selectionname[g]) + ": dying in " + stage, dying);
            // Passing rows appear only at the last step, because earlier survivors end in some
            // later step.
            if (s == steps)
                out += dlevelrow(std::string(selectionname[g]) + ": passing " + stage, passing);
        }
    }
    // The best window of each face that entered the last stage: the selected
    // ones, and all clear faces.
    std::vector<int> clear;
    // The third group is every clear face, not only the selected ones.
    for (size_t i = 0; i < faces.size(); ++i)
        if (isclear(faces[i].traits))
            clear.push_back((int)i);
    const std::vector<int>* bestgroups[] = {&sel.missed, &sel.found, &clear};
    const char* bestnames[] = {"missed", "found", "all clear faces"};
    for (int g = 0; g < 3; ++g) {
        std::vector<const HitWindow*> best;
        for (int i : *bestgroups[g]) {
            const int b = bestwindow(faces[i].windows);
            // margins.size() == steps holds only for a scored best window that entered the last
            // step.
            if (b >= 0 && faces[i].windows.hits[b].margins.size() == steps)
                best.push_back(&faces[i].windows.hits[b]);
        }
        out += dlevelrow(std::string(bestnames[g]) + ": best window of the face in stage " +
                             std::to_string(stages[steps]),
                         best);
    }
    return out;
}

// Where the best window of each face sits against the trainer's placement.
std::string geometrytable(const std::vector<FaceLoss>& faces, const TraceSelection& sel)
{
    std::string out = "| faces | count | size ratio | down | side | placed | its level - expected "
                      "|\n|---|---:|---:|---:|---:|---:|---:|\n";
    const std::vector<int>* groups[] = {&sel.missed, &sel.found};
    for (int g = 0; g < 2; ++g) {
        std::vector<double> ratio, down, side, dl;
        long placed = 0;
        for (int i : *groups[g]) {
            const int b = bestwindow(faces[i].windows);
            // Faces without a hitting window are skipped, so count is the number of faces that
            // have a best window, and the placed share is taken over those faces.
            if (b < 0)
                continue;
            const HitWindow& h = faces[i].windows.hits[b];
            ratio.push_back(h.place.ratio);
            down.push_back(h.place.down);
            side.push_back(h.place.side);
            // A positive value means a level above the one that fits the face; by expectedlevel's
            // formula, higher levels have wider windows.
            dl.push_back(h.level - faces[i].windows.expectedlevel);
            placed += h.placed;
        }
        out += std::string("| ") + selectionname[g] + " | " + std::to_string(ratio.size()) + " |" +
               cell(median(ratio, "%.3f")) + cell(median(down, "%+.3f")) +
               cell(median(side, "%+.3f")) + cell(share(placed, (long)ratio.size())) +
               cell(median(dl, "%+.2f")) + "\n";
    }
    return out;
}

// Clear faces whose size the scan does not reach, or that no placed window
// of the scan covers.
std::string reachtable(const std::vector<FaceLoss>& faces)
{
    long clear = 0, clearfound = 0, beyond = 0, beyondfound = 0, none = 0, nonefound = 0, gated = 0,
         gatedfound = 0;
    for (const FaceLoss& f : faces) {
        if (!isclear(f.traits))
            continue;
        ++clear;
        const bool found = f.outcome == Outcome::found;
        clearfound += found;
        // The largest window is more than 15 % smaller than the face asks for.
        if (f.windows.expectedlevel - f.windows.toplevel > -3.0 * std::log2(1.0 - sizetolerance)) {
            ++beyond;
            beyondfound += found;
        }
        // The none and gated rows exclude each other because gated needs placed positions; the
        // size row can overlap either of them.
        if (f.windows.placed == 0) {
            ++none;
            nonefound += found;
        } else if (std::none_of(f.windows.hits.begin(), f.windows.hits.end(),
                                [](const HitWindow& h) { return h.placed; })) {
            ++gated;
            gatedfound += found;
        }
    }
    // Each row's found share is taken over that row's own count.
    auto row = [&](const std::string& what, long n, long found) {
        return "| " + what + " | " + std::to_string(n) + " | " + share(found, n) + " |\n";
    };
    return "| clear faces | count | found |\n|---|---:|---:|\n" + row("all", clear, clearfound) +
           row("larger than the largest scanned window by more than 15 %", beyond, beyondfound) +
           row("no scanned position placed as the trainer places", none, nonefound) +
           row("placed positions exist, none passes stage 1", gated, gatedfound);
}

// Windows per stage of upright faces in bands of eye distance.
std::string bandtable(const std::vector<FaceLoss>& faces, const std::vector<int>& stages)
{
    struct Band {
        const char* name;
        double low, high;
    };
    // Bands are half-open with the low end included; only the roll limit applies, not the 20 px
    // floor of isclear.
    const Band bands[] = {{"about 20 (17-24)", 17, 24}, {"about 40 (34-48)", 34, 48},
                          {"about 80 (68-96)", 68, 96}};
    // The stages shown: stage 1, the last given stage (4), every fourth, the
    // end of stages 5-13, and the last two.
    const int shown[] = {1, 4, 8, 12, 13, 16, 20, 23, 24};
    std::string out = "| eye distance (px) | faces | stage | hitting windows (mean) | placed "
                      "(mean) | two or more hitting | two or more placed |\n"
                      "|---|---:|---:|---:|---:|---:|---:|\n";
    for (const Band& b : bands) {
        std::vector<const FaceLoss*> in;
        for (const FaceLoss& f : faces)
            if (f.traits.eyedistance >= b.low && f.traits.eyedistance < b.high &&
                std::fabs(f.traits.tilt) < 10)
                in.push_back(&f);
        for (size_t s = 0; s < stages.size(); ++s) {
            // Rows are written only for steps whose stage number is in shown.
            if (std::find(std::begin(shown), std::end(shown), stages[s]) == std::end(shown))
                continue;
            std::vector<double> hit, placed;
            long twohit = 0, twoplaced = 0;
            for (const FaceLoss* f : in) {
                // A face whose alive vector is too short counts as 0 windows; placedalive counts
                // hits with last >= s, which is the same sense of alive after step s.
                const long a = s < f->windows.alive.size() ? f->windows.alive[s] : 0;
                const long p = placedalive(f->windows, s);
                hit.push_back((double)a);
                placed.push_back((double)p);
                twohit += a >= 2;
                twoplaced += p >= 2;
            }
            out += std::string("| ") + b.name + " | " + std::to_string(in.size()) + " | " +
                   std::to_string(stages[s]) + " |" + cell(mean(hit, "%.1f")) +
                   cell(mean(placed, "%.1f")) + cell(share(twohit, (long)in.size())) +
                   cell(share(twoplaced, (long)in.size())) + "\n";
        }
    }
    return out;
}

std::string outcometable(const std::vector<FaceLoss>& faces, const TraceSelection& sel,
                         const std::vector<int>& stages)
{
    // Copies the missed faces, in selection order, so that wheretable sees only them.
    std::vector<FaceLoss> missed;
    for (int i : sel.missed)
        missed.push_back(faces[i]);
    return wheretable(missed, stages);
}

}  // namespace

std::string tracereport(const std::vector<FaceLoss>& faces, const TraceSelection& sel,
                        const std::vector<int>& stages, const SetInfo& set, double dthresh)
{
    // Each helper returns its own table text; tracereport adds only the headings and explanations,
    // in the fixed order below.
    return "# Clear upright faces: where they are lost\n\nMeasured on `" + set.labels + "`: " +
           std::to_string(set.images) + " images, " + std::to_string(set.faces) +
           " labelled faces; tovrinal at dthresh " + formatted("%g", dthresh) +
           ". Clear faces: eye distance 20 px or more, roll under 10 degrees; " +
           std::to_string(sel.missed.size()) + " of them missed, against " +
           std::to_string(sel.found.size()) +
           " found ones spread evenly over the found.\n\n## Where the missed are lost\n\n" +
           outcometable(faces, sel, stages) + "\n## Stage by stage\n\n" +
           perstage(faces, sel, stages) +
           "\n## Votes per dlevel in the last stages\n\nMean margin and mean sum of the votes "
           "of each dlevel's rows, for the windows of the selected faces that die in each "
           "stage from 20 on or pass the last one, and for the best window of each face that "
           "enters the last stage.\n\n" +
           dleveltable(faces, sel, stages) +
           "\n## Where the best window sits\n\nThe window of each face that got furthest "
           "(highest margin among those): its width over 2.25 eye distances, its centre's "
           "offset from 0.64 eye distances below the eye midpoint (in eye distances, medians), "
           "the share the trainer would take, and its level against the level whose window is "
           "2.25 eye distances wide.\n\n" +
           geometrytable(faces, sel) + "\n## Does the scan reach the face\n\n" +
           reachtable(faces) +
           "\n## Windows per stage by face size\n\nAll upright faces (roll under 10 degrees) "
           "of the set in three bands of eye distance; windows alive after each stage.\n\n" +
           bandtable(faces, stages);
}
