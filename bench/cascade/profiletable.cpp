#include "profiletable.h"

#include <cstdio>

namespace {

std::string format(const char* pattern, double v)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, v);
    return text;
}

}  // namespace

std::string profiletable(const std::vector<PartTally>& parts, int images)
{
    const size_t last = parts.size() - 1;  // merge; the stages are 1 .. last - 1
    double total = 0;
    for (const PartTally& p : parts)
        total += p.seconds;
    auto perimage = [images](double v) { return v / images; };
    auto share = [total](double seconds) { return total > 0 ? 100 * seconds / total : 0.0; };

    std::string out =
        "| part | candidates in / image | candidates out / image | ms / image | share |\n"
        "|---|---:|---:|---:|---:|\n";
    for (size_t i = 0; i < parts.size(); ++i) {
        const PartTally& p = parts[i];
        // The pyramid has no candidates and stage 1 creates its own.
        const std::string in = i < 2 ? "" : format("%.1f", perimage(p.in));
        std::string outcount = i == 0 ? "" : format("%.1f", perimage(p.out));
        if (i == last)
            outcount += " groups";
        out += "| " + p.name + " | " + in + " | " + outcount + " | " +
               format("%.3f", 1000 * perimage(p.seconds)) + " | " +
               format("%.1f %%", share(p.seconds)) + " |\n";
    }
    out += "| total | | | " + format("%.3f", 1000 * perimage(total)) + " | 100 % |\n\n";

    // The most expensive stage, and the most expensive after the scan.
    size_t top = 1, toplater = 2;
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
    return out;
}
