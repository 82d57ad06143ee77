/*
 * Formats summed PartTally entries, in the cascadeparts order, as one markdown table with
 * per-image figures. Summary lines follow for the later stages, the most expensive stages and any
 * stage whose scalar run differed. A row's position decides its role: index 0 is the pyramid, 1
 * the scan and the last the merge, with the stages in between.
 */
#include "profiletable.h"

#include <cstdio>

namespace {

// Formats one double into a 64-byte buffer; snprintf truncates anything longer.
std::string format(const char* pattern, double v)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, v);
    return text;
}

}  // namespace

std::string profiletable(const std::vector<PartTally>& parts, int images)
{
    // Relies on at least the three parts cascadeparts always makes: pyramid, stage 1 and merge.
    const size_t last = parts.size() - 1;  // merge; the stages are 1 .. last - 1
    double total = 0;
    for (const PartTally& p : parts)
        total += p.seconds;
    auto perimage = [images](double v) { return v / images; };
    // Percent of the summed time, 0 when nothing was timed, which avoids a division by zero.
    auto share = [total](double seconds) { return total > 0 ? 100 * seconds / total : 0.0; };
    auto nspertest = [](double seconds, double tests) {
        // Blank when a part ran no stump tests, as for the pyramid, the merge and stage 1, whose
        // tests stay 0.
        return tests > 0 ? format("%.2f", 1e9 * seconds / tests) : std::string();
    };

    std::string out =
        "| part | candidates in / image | candidates out / image | ms / image | share | "
        "stump tests / image | ns / test | scalar ms / image | scalar ns / test | speed-up |\n"
        "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    double later = 0, laterscalar = 0, latertests = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        const PartTally& p = parts[i];
        const bool stage = i >= 1 && i < last;
        // The pyramid has no candidates and stage 1 creates its own.
        const std::string in = i < 2 ? "" : format("%.1f", perimage(p.in));
        std::string outcount = i == 0 ? "" : format("%.1f", perimage(p.out));
        if (i == last)
            outcount += " groups";
        std::string scalar;
        if (stage && p.scalarseconds > 0) {
            // The last scalar cell is the speed-up, scalar time over the detector's time, e.g. 3.0
            // ms against 1.5 ms prints 2.00.
            scalar = format("%.3f", 1000 * perimage(p.scalarseconds)) + " | " +
                     nspertest(p.scalarseconds, p.tests) + " | " +
                     (p.seconds > 0 ? format("%.2f", p.scalarseconds / p.seconds) : std::string());
        } else {
            // Leaves the three scalar cells blank for rows that are not stages or have no scalar
            // time.
            scalar = " | | ";
        }
        out += "| " + p.name + " | " + in + " | " + outcount + " | " +
               format("%.3f", 1000 * perimage(p.seconds)) + " | " + format("%.1f %%", share(p.seconds)) +
               " | " + (p.tests > 0 ? format("%.0f", perimage(p.tests)) : std::string()) + " | " +
               nspertest(p.seconds, p.tests) + " | " + scalar + " |\n";
        // Only the stages after the scan enter the summary line, matching the parts where tests
        // are counted.
        if (i >= 2 && i < last) {
            later += p.seconds;
            laterscalar += p.scalarseconds;
            latertests += p.tests;
        }
    }
    out += "| total | | | " + format("%.3f", 1000 * perimage(total)) + " | 100 % | | | | | |\n\n";

    out += "Stages 2 to 24: " + format("%.3f", 1000 * perimage(later)) + " ms per image, " +
           nspertest(later, latertests) + " ns per stump test; with the scalar evaluator " +
           format("%.3f", 1000 * perimage(laterscalar)) + " ms, " + nspertest(laterscalar, latertests) +
           " ns per stump test.\n";

    // The most expensive stage, and the most expensive after the scan.
    size_t top = 1, toplater = 2;
    // top starts at stage 1 and competes with every later stage; toplater starts at the first
    // stage after it. With an empty stagelist, toplater equals last and is not reported.
    for (size_t i = 2; i < last; ++i) {
        if (parts[i].seconds > parts[top].seconds)
            top = i;
        if (parts[i].seconds > parts[toplater].seconds)
            toplater = i;
    }
    auto describe = [&](size_t i) {
        return parts[i].name + " (" + format("%.3f", 1000 * perimage(parts[i].seconds)) +
               " ms per image, " + format("%.1f %%", share(parts[i].seconds)) + ")";
    };
    out += "Most expensive stage: " + describe(top);
    if (toplater != top && toplater < last)
        out += "; after stage 1: " + describe(toplater);
    out += ".\n";
    for (const PartTally& p : parts)
        if (!p.same)
            out += "**Different lists:** " + p.name + " left other candidates with the scalar evaluator.\n";
    return out;
}
