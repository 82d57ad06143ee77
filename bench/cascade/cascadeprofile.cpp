#include "cascadeprofile.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "detector/stagelist.h"

std::vector<PartTally> cascadeparts()
{
    std::vector<PartTally> parts = {{"pyramid"}, {"stage 1"}};
    for (int i = 0; i < stagecount; ++i)
        parts.push_back({"stage " + std::to_string(stagelist[i].number)});
    parts.push_back({"merge"});
    return parts;
}

void profiledetection(const unsigned char* view, int width, int height, PartLists& lists,
                      std::vector<PartTally>& parts)
{
    using clock = std::chrono::steady_clock;
    DetectionList& cands = lists.cands;
    size_t part = 0;
    clock::time_point start = clock::now();
    // Closes the current part: its time since start and its counts.
    auto close = [&](long in, long out) {
        const clock::time_point now = clock::now();
        PartTally& p = parts[part++];
        p.seconds += std::chrono::duration<double>(now - start).count();
        p.in += in;
        p.out += out;
        start = now;
    };

    std::unique_ptr<Blobspace> bs = buildpyramid(view, width, height);
    close(0, 0);
    runscan(*bs, cands);
    close(0, cands.count);
    for (int i = 0; i < stagecount; ++i) {
        const long in = cands.count;
        runlisted(i, *bs, cands);
        close(in, cands.count);
    }
    const long in = cands.count;
    runmerge(cands, lists.finals);
    close(in, lists.finals.count);
}

std::vector<PartTally> medianprofile(const std::vector<std::vector<PartTally>>& runs)
{
    std::vector<PartTally> median = runs.front();
    for (size_t p = 0; p < median.size(); ++p) {
        std::vector<double> times;
        for (const std::vector<PartTally>& run : runs)
            times.push_back(run[p].seconds);
        std::sort(times.begin(), times.end());
        const size_t n = times.size();
        median[p].seconds = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    }
    return median;
}
