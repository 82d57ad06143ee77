/*
 * Times one detection part by part, in the order the detector runs them: the pyramid build, the
 * window scan as stage 1, every stage of stagelist, then the merge into final groups.
 * profiledetection moves an index through the PartTally vector made by cascadeparts each time it
 * books a part, so both must list the parts in the same order. Each stage runs twice on the
 * candidate list. The first run uses the detector's own evaluator; it is timed and its result is
 * kept. The second starts from a snapshot of the list and uses the scalar evaluator, after which
 * the detector's result is put back and the two are compared. medianprofile reduces repeated
 * profiles to median times per part.
 */
#include "cascadeprofile.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <tuple>
#include <utility>

#include "detector/evaluator/evaluator.h"
#include "detector/stagelist.h"

namespace {

// The part of a list that a stage may change: first, count and the next of
// every record on the chain.
struct ChainState {
    // -1 stands for an empty chain, matching the negative index that ends the walk in chainstate.
    int first = -1;
    int count = 0;
    std::vector<std::pair<int, int>> links;  // record, its next

    bool operator==(const ChainState& o) const
    {
        return first == o.first && count == o.count && links == o.links;
    }
};

// Walks from first through next until a negative index, recording each record with its successor,
// so the snapshot holds exactly the records on the chain.
ChainState chainstate(DetectionList& l)
{
    ChainState s;
    s.first = l.first;
    s.count = l.count;
    for (int i = l.first; i >= 0; i = l[i].next)
        s.links.emplace_back(i, l[i].next);
    return s;
}

// Writes back first, count and the next of the recorded records only; records off the recorded
// chain keep whatever next they have.
void restore(DetectionList& l, const ChainState& s)
{
    l.first = s.first;
    l.count = s.count;
    for (const std::pair<int, int>& link : s.links)
        l[link.first].next = link.second;
}

// The records that the scan wrote, in order.
std::vector<std::tuple<short, short, short, int, int>> scanned(const DetectionList& l)
{
    // Unlike chainstate this reads the storage order data[0] to data[count - 1], not the chain,
    // since it compares what the scan wrote.
    std::vector<std::tuple<short, short, short, int, int>> out;
    for (int i = 0; i < l.count; ++i)
        out.emplace_back(l.data[i].x, l.data[i].y, l.data[i].level, l.data[i].norm, l.data[i].next);
    return out;
}

}  // namespace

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
    auto since = [](clock::time_point start) {
        return std::chrono::duration<double>(clock::now() - start).count();
    };
    DetectionList& cands = lists.cands;
    size_t part = 0;
    // Adds a part's time and counts and moves on to the next part.
    auto book = [&](long in, long out, double seconds) {
        // Each call consumes one entry, so the calls below must come in the cascadeparts order and
        // every stage must book, even when it is skipped.
        PartTally& p = parts[part++];
        p.seconds += seconds;
        p.in += in;
        p.out += out;
    };

    clock::time_point start = clock::now();
    std::unique_ptr<Blobspace> bs = buildpyramid(view, width, height);
    book(0, 0, since(start));

    // Each stage runs as the detector runs it, and its result goes on; then
    // once more with the scalar evaluator from the list as it was, for the
    // comparison, after which the detector's result is put back.
    start = clock::now();
    runscan(*bs, cands);
    const double scan = since(start);
    const auto scanresult = scanned(cands);
    const int scanfirst = cands.first;
    start = clock::now();
    // parts[part] is still the stage 1 tally here, since book for the scan runs only after the
    // comparison.
    stage1with(StageEvaluator::scalar, bs.get(), &cands, defaultcgate());
    parts[part].scalarseconds += since(start);
    // If the scalar scan wrote different records, the tally is marked and the scan's records,
    // count and first are written back so the stages below work on the detector's result.
    if (scanned(cands) != scanresult) {
        parts[part].same = false;
        for (size_t i = 0; i < scanresult.size(); ++i)
            std::tie(cands[i].x, cands[i].y, cands[i].level, cands[i].norm, cands[i].next) = scanresult[i];
        cands.count = static_cast<int>(scanresult.size());
        cands.first = scanfirst;
    }
    book(0, cands.count, scan);

    for (int i = 0; i < stagecount; ++i) {
        const long in = cands.count;
        double seconds = 0;
        // A stage with no candidates runs neither way and books zero time, which keeps the part
        // index aligned with cascadeparts.
        if (in > 0) {
            PartTally& p = parts[part];
            const ChainState before = chainstate(cands);
            start = clock::now();
            runlisted(i, *bs, cands);
            seconds = since(start);
            const ChainState after = chainstate(cands);
            restore(cands, before);
            start = clock::now();
            runstagewith(StageEvaluator::scalar, bs.get(), &cands, *stagelist[i].table,
                         listedcutoff(stagelist[i], defaultdgate()));
            p.scalarseconds += since(start);
            p.same = p.same && chainstate(cands) == after;
            // Restoring before and then after gives the records on the detector's resulting chain
            // their links from that run, and the records it dropped their links from before,
            // whatever the scalar run wrote.
            restore(cands, before);
            restore(cands, after);
            // Every row of the stage's table counts once per entering candidate, e.g. 500
            // candidates through a 30-row table add 15000 tests.
            p.tests += static_cast<double>(in) * stagelist[i].table->nrows;
        }
        book(in, cands.count, seconds);
    }

    const long in = cands.count;
    start = clock::now();
    runmerge(cands, lists.finals);
    book(in, lists.finals.count, since(start));
}

std::vector<PartTally> medianprofile(const std::vector<std::vector<PartTally>>& runs)
{
    // The first run supplies the names and counts, which are equal across runs; runs must not be
    // empty, and cascade_profile's repetitions of at least 1 guarantee that.
    std::vector<PartTally> median = runs.front();
    auto middle = [](std::vector<double> times) {
        std::sort(times.begin(), times.end());
        const size_t n = times.size();
        // Odd count: the middle element; even count: the mean of the two middle ones, e.g. {1, 2,
        // 3, 4} gives 2.5.
        return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    };
    for (size_t p = 0; p < median.size(); ++p) {
        std::vector<double> times, scalartimes;
        for (const std::vector<PartTally>& run : runs) {
            times.push_back(run[p].seconds);
            scalartimes.push_back(run[p].scalarseconds);
            // A part counts as the same only if the scalar run matched in every run.
            median[p].same = median[p].same && run[p].same;
        }
        median[p].seconds = middle(times);
        median[p].scalarseconds = middle(scalartimes);
    }
    return median;
}
