/*
 * Builds the loss report text from per-face results: one CSV row per face and a markdown document
 * of tables. stages maps a step index to its stage number. FaceLoss::last is the index of the last
 * step that a hitting window of the face survives, and it is negative when none survives the first
 * step, so index last+1 is where the face's final window dies. stagegroups folds stage numbers
 * into the summed ranges. wheretable counts faces by outcome and by cascade group, stagetable
 * follows hitting windows and all windows step by step, and traittable bins faces by one trait
 * value.
 */
#include "losstable.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// part of whole as a percentage; "-" when whole is 0.
std::string share(long part, long whole)
{
    return percent(whole > 0 ? (double)part / whole : -1.0);
}

// The cascade's stages in the groups the report sums: stage 1 with the
// contrast gate, 2-4, 5-13, 14 and later.
struct StageGroup {
    int first;
    int last;
    std::string name;
};

std::vector<StageGroup> stagegroups(const std::vector<int>& stages)
{
    // Bounds are stage numbers, not step indices, and names are built only from the stages
    // actually present. With stages 1 to 20 the names are "the contrast gate or stage 1", "stages
    // 2-4", "stages 5-13" and "stages 14-20". A range holding no stage is skipped because lo stays
    // above hi.
    const StageGroup bounds[] = {{1, 1, ""}, {2, 4, ""}, {5, 13, ""}, {14, INT_MAX, ""}};
    std::vector<StageGroup> groups;
    for (const StageGroup& b : bounds) {
        int lo = INT_MAX, hi = INT_MIN;
        for (int n : stages)
            if (n >= b.first && n <= b.last) {
                lo = std::min(lo, n);
                hi = std::max(hi, n);
            }
        if (lo > hi)
            continue;
        // The only range that can contain stage 1 is the first, so only that group names the
        // contrast gate. A group holding a single stage, such as 14 alone, reads "stage 14".
        std::string name = lo == 1 ? "the contrast gate or stage 1"
                           : lo == hi ? "stage " + std::to_string(lo)
                                      : "stages " + std::to_string(lo) + "-" + std::to_string(hi);
        groups.push_back({b.first, b.last, name});
    }
    return groups;
}

// The stage at which a face lost in the cascade loses its last window.
int loststage(const FaceLoss& f, const std::vector<int>& stages)
{
    // The index is clamped to the final step because last can already be the final index. Example
    // with stages 1 to 20: last 3 gives stages[4] = 5, which falls in "stages 5-13", and last -1
    // gives stages[0].
    return stages[std::min<size_t>(f.last + 1, stages.size() - 1)];
}

long countif(const std::vector<FaceLoss>& faces, const std::function<bool(const FaceLoss&)>& p)
{
    return (long)std::count_if(faces.begin(), faces.end(), p);
}

// A bin of a face trait: low <= value < high.
struct Bin {
    std::string name;
    double low;
    double high;
};

std::string traittable(const std::string& trait, const std::vector<Bin>& bins,
                       const std::vector<FaceLoss>& faces,
                       const std::function<double(const FaceLoss&)>& value)
{
    std::string out = "| " + trait +
                      " | faces | found | lost in the cascade | one-window groups |\n"
                      "|---|---:|---:|---:|---:|\n";
    for (const Bin& b : bins) {
        long n = 0, found = 0, cascade = 0, single = 0;
        for (const FaceLoss& f : faces) {
            const double v = value(f);
            // Bins are half-open, so a value equal to high goes to the next bin. A value outside
            // every bin is counted in no row.
            if (v < b.low || v >= b.high)
                continue;
            ++n;
            // The comparisons add as 0 or 1. Faces with any other outcome count only in n.
            found += f.outcome == Outcome::found;
            cascade += f.outcome == Outcome::cascade;
            single += f.outcome == Outcome::onewindow;
        }
        out += "| " + b.name + " | " + std::to_string(n) + " | " + share(found, n) + " | " +
               share(cascade, n) + " | " + share(single, n) + " |\n";
    }
    return out;
}

// Quartile bins of the faces' contrast.
std::vector<Bin> contrastquartiles(const std::vector<FaceLoss>& faces)
{
    std::vector<double> v;
    for (const FaceLoss& f : faces)
        v.push_back(f.traits.contrast);
    if (v.empty())
        return {};
    std::sort(v.begin(), v.end());
    // Quartiles are picked by index with no interpolation: 8 faces give q1 = v[2], q2 = v[4] and
    // q3 = v[6]. When two quartiles are equal, the bin between them is empty.
    const double q1 = v[v.size() / 4], q2 = v[v.size() / 2], q3 = v[3 * v.size() / 4];
    return {{formatted("< %.1f", q1), -HUGE_VAL, q1},
            {formatted("%.1f", q1) + formatted("-%.1f", q2), q1, q2},
            {formatted("%.1f", q2) + formatted("-%.1f", q3), q2, q3},
            {formatted(">= %.1f", q3), q3, HUGE_VAL}};
}

std::string stagetable(const std::vector<FaceLoss>& faces, const WindowCounts& windows,
                       const std::vector<int>& stages)
{
    std::string out = "| stage | faces with a hitting window after it | faces losing their last "
                      "there | hitting windows entering | leaving | surviving | all windows "
                      "surviving |\n|---:|---:|---:|---:|---:|---:|---:|\n";
    const long total = (long)faces.size();
    // hitin starts with every scanned window that hits some face, counted once per face it hits.
    // allin starts with every window of the scan.
    long hitin = 0, allin = windows.scanned;
    for (const FaceLoss& f : faces)
        hitin += f.windows.scanned;
    for (size_t s = 0; s < stages.size(); ++s) {
        long hitout = 0;
        for (const FaceLoss& f : faces)
            hitout += s < f.windows.alive.size() ? f.windows.alive[s] : 0;
        // These are faces that still have a hitting window after step s.
        const long alive = countif(faces, [&](const FaceLoss& f) { return f.last >= (int)s; });
        // A face loses its last window at step s when its last surviving step is s-1; at s = 0
        // that means last is -1. The scanned > 0 test leaves out faces that no window hits.
        const long lost = countif(faces, [&](const FaceLoss& f) {
            return f.windows.scanned > 0 && f.last + 1 == (int)s;
        });
        const long allout = s < windows.alive.size() ? windows.alive[s] : 0;
        out += "| " + std::to_string(stages[s]) + " | " + share(alive, total) + " | " +
               std::to_string(lost) + " | " + std::to_string(hitin) + " | " +
               std::to_string(hitout) + " | " + share(hitout, hitin) + " | " +
               share(allout, allin) + " |\n";
        // Each step's survivors are the next step's input, so step s's "entering" column equals
        // step s-1's "leaving" column.
        hitin = hitout;
        allin = allout;
    }
    return out;
}

}  // namespace

std::string facescsv(const std::vector<FaceLoss>& faces, const std::vector<int>& stages)
{
    std::string out = "file,face,eye_distance,tilt,turn,contrast,brightness,windows,"
                      "after_stage1,after_last_stage,last_stage,outcome\n";
    for (const FaceLoss& f : faces) {
        const FaceTraits& t = f.traits;
        const std::vector<long>& alive = f.windows.alive;
        char line[512];
        // after_stage1 and after_last_stage are the first and last entries of alive, or 0 when
        // alive is empty. last_stage prints the stage number of index last, or 0 when last is
        // negative.
        std::snprintf(line, sizeof line, "%s,%d,%.2f,%.2f,%.3f,%.2f,%.2f,%ld,%ld,%ld,%d,%s\n",
                      f.file.c_str(), f.face, t.eyedistance, t.tilt, t.turn, t.contrast,
                      t.brightness, f.windows.scanned, alive.empty() ? 0L : alive.front(),
                      alive.empty() ? 0L : alive.back(), f.last < 0 ? 0 : stages[f.last],
                      outcomename(f.outcome));
        out += line;
    }
    return out;
}

std::string wheretable(const std::vector<FaceLoss>& faces, const std::vector<int>& stages)
{
    const long total = (long)faces.size();
    std::string out = "| where the face is lost | faces | share |\n|---|---:|---:|\n";
    auto row = [&](const std::string& name, long n) {
        out += "| " + name + " | " + std::to_string(n) + " | " + share(n, total) + " |\n";
    };
    auto outcome = [&](Outcome o) {
        return countif(faces, [o](const FaceLoss& f) { return f.outcome == o; });
    };
    row("no window of the scan hits it", outcome(Outcome::nowindow));
    // Cascade losses are split over the stage groups by loststage. The rows run in the order the
    // pipeline loses faces, and they end with the found faces and the total.
    for (const StageGroup& g : stagegroups(stages))
        row("its last hitting window dies in " + g.name, countif(faces, [&](const FaceLoss& f) {
                const int n = loststage(f, stages);
                return f.outcome == Outcome::cascade && n >= g.first && n <= g.last;
            }));
    row("its windows form only one-window groups", outcome(Outcome::onewindow));
    row("its group is dropped for overlap", outcome(Outcome::suppressed));
    row("misplaced: its groups are reported, none is paired with it", outcome(Outcome::misplaced));
    row("**found**", outcome(Outcome::found));
    row("all faces", total);
    return out;
}

std::string losstable(const std::vector<FaceLoss>& faces, const WindowCounts& windows,
                      const std::vector<int>& stages, const SetInfo& set, double dthresh)
{
    // At least one stage is required, because stages.size() - 1, front() and back() all depend on
    // a non-empty list.
    const size_t laststep = stages.size() - 1;
    // A found face with last below the final step has no hitting window of its own that survives
    // every step, so a group's averaged box is what found it.
    const long foundwithout = countif(faces, [&](const FaceLoss& f) {
        return f.outcome == Outcome::found && f.last < (int)laststep;
    });
    std::string out =
        "# Where faces are lost\n\nMeasured on `" + set.labels + "`: " +
        std::to_string(set.images) + " images, " + std::to_string(set.faces) +
        " labelled faces; tovrinal at dthresh " + formatted("%g", dthresh) + ", " +
        std::to_string(stages.size()) + " stages (" + std::to_string(stages.front()) + " to " +
        std::to_string(stages.back()) +
        ").\n\nA window hits a face when its box (the window mapped to image pixels as merging "
        "maps it, as wide as the plug-in would report it) holds both eyes and the mouth and is at "
        "most 4 eye distances wide. Each face is counted once, at the first place that loses it; "
        "a face is found when the evaluation pairs it with a reported box.\n\n## Where faces are "
        "lost\n\n" +
        wheretable(faces, stages) + "\n" + std::to_string(foundwithout) +
        " of the found faces have no hitting window of their own after the last stage: the "
        "averaged box of a group hits them.\n\n## Survival per stage\n\nFaces: share of all faces "
        "with at least one hitting window alive after the stage. Windows: those entering stage 1 "
        "are all window positions of the scan (before the contrast gate); a window that hits two "
        "faces counts for each.\n\n" +
        stagetable(faces, windows, stages) +
        "\n## Found rate by face\n\nShares of the faces in each row.\n\n" +
        traittable("eye distance (px)",
                   {{"< 10", 0, 10},
                    {"10-15", 10, 15},
                    {"15-20", 15, 20},
                    {"20-30", 20, 30},
                    {"30-50", 30, 50},
                    {">= 50", 50, HUGE_VAL}},
                   faces, [](const FaceLoss& f) { return f.traits.eyedistance; }) +
        "\n" +
        traittable("tilt (abs. degrees)",
                   {{"< 5", 0, 5}, {"5-10", 5, 10}, {"10-15", 10, 15}, {">= 15", 15, HUGE_VAL}},
                   faces, [](const FaceLoss& f) { return std::fabs(f.traits.tilt); }) +
        "\n" +
        traittable("turn (abs. nose offset, eye distances)",
                   {{"< 0.05", 0, 0.05},
                    {"0.05-0.1", 0.05, 0.1},
                    {"0.1-0.2", 0.1, 0.2},
                    {">= 0.2", 0.2, HUGE_VAL}},
                   faces, [](const FaceLoss& f) { return std::fabs(f.traits.turn); }) +
        "\n" +
        traittable("contrast quartile (gray std in the face square)", contrastquartiles(faces),
                   faces, [](const FaceLoss& f) { return f.traits.contrast; });
    return out;
}
