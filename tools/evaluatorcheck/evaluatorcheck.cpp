// evaluatorcheck: runs the detection of every validation photo once per stage
// evaluator that this CPU has and compares each with the scalar evaluator's:
// the candidates after the window scan and after every stage (position,
// level, contrast, chain order), and the merged detections. It also runs the
// detector's own driver detect, which takes the stages piece by piece over
// the chain, and compares its final chain, the links of every record
// (unlinked ones included), first, count and merged detections with the
// scalar run.
//
//   evaluatorcheck [--data DIR] [--limit N]
//
// Exit status: 0 all equal, 1 a difference (each is printed), 2 bad
// arguments, 77 no validation photos (the test is then skipped).

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "common/detectionlist.h"
#include "common/finaldetectionlist.h"
#include "detector/capacity.h"
#include "detector/detector.h"
#include "detector/evaluator/evaluator.h"
#include "detector/gates.h"
#include "detector/stagelist.h"
#include "merge/mergecore.h"
#include "pyramid/blobspace.h"
#include "tools/photo/photo.h"
#include "tools/photo/photoset.h"

namespace {

using Window = std::tuple<int, int, int, int>;  // level, x, y, norm
using Box = std::tuple<int, int, int, int, int>;  // x, y, rx, ry, members

// What one evaluator leaves: the chain after the scan and after each stage
// that ran (only the last one for the detector's driver), the next of every
// record that the scan wrote, first and count at the end, and the merged
// boxes.
struct Trace {
    std::vector<std::vector<Window>> chains;
    std::vector<int> links;
    int first = -1;
    int count = 0;
    std::vector<Box> boxes;
};

std::vector<Window> chainof(const DetectionList& l)
{
    std::vector<Window> out;
    for (int i = l.first; i >= 0 && out.size() < static_cast<size_t>(l.count); i = l.data[i].next)
        out.emplace_back(l.data[i].level, l.data[i].x, l.data[i].y, l.data[i].norm);
    return out;
}

// The end of a run: links, first, count and the merged boxes; written is
// the number of records that the scan wrote.
void finishtrace(DetectionList& list, int written, Trace& t)
{
    for (int i = 0; i < written; ++i)
        t.links.push_back(list.data[i].next);
    t.first = list.first;
    t.count = list.count;
    FinalDetectionList finals(1024);
    if (list.count != 0)
        merge(&list, &finals);
    for (int i = 0; i < finals.count; ++i)
        t.boxes.emplace_back(finals.data[i].x, finals.data[i].y, finals.data[i].rx, finals.data[i].ry,
                             finals.data[i].members);
}

// The detection as the plug-in runs it (thresholds 0), with evaluator e
// stage by stage, or by detect when bydetect is set (written: the number of
// records that the scan writes).
Trace tracedetection(StageEvaluator e, const Photo& p, bool bydetect = false, int written = 0)
{
    const std::vector<unsigned char> view = pyramidview(p, false);
    Blobspace bs(p.height, p.width, 3, 5, 5, 2);
    bs.initialize(view.data(), imtype_gray8);
    DetectionList list{0, nullptr, 0, -1};
    const int estimate = estimatecapacity(&bs);
    if (estimate > 0)
        replacecandidates(&list, estimate);
    const int dgate = decisiongate(0.0f);

    Trace t;
    if (bydetect) {
        detect(&bs, &list, contrastgate(0.0f), dgate);
        t.chains.push_back(chainof(list));
    } else {
        stage1with(e, &bs, &list, contrastgate(0.0f));
        t.chains.push_back(chainof(list));
        written = list.count;
        for (int i = 0; i < stagecount && list.count > 0; ++i) {
            runstagewith(e, &bs, &list, *stagelist[i].table, listedcutoff(stagelist[i], dgate));
            t.chains.push_back(chainof(list));
        }
    }
    finishtrace(list, written, t);
    delete[] list.data;
    return t;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string data = TOVRINAL_DATA_DEFAULT;
    long limit = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
            data = argv[++i];
        } else if (std::strcmp(argv[i], "--limit") == 0 && i + 1 < argc) {
            limit = std::strtol(argv[++i], nullptr, 10);
        } else {
            std::fprintf(stderr, "usage: evaluatorcheck [--data DIR] [--limit N]\n");
            return 2;
        }
    }
    std::string error;
    const std::vector<std::string> paths = csvphotopaths(data + "/validation/caltech.csv", error);
    if (paths.empty()) {
        std::printf("skipped: no validation photos (%s)\n", error.c_str());
        return 77;
    }
    std::vector<StageEvaluator> others;
    for (StageEvaluator e : {StageEvaluator::sse2, StageEvaluator::avx2, StageEvaluator::avx512})
        if (evaluatorsupported(e))
            others.push_back(e);

    long photos = 0, candidates = 0, boxes = 0, differences = 0;
    for (const std::string& path : paths) {
        if (limit >= 0 && photos >= limit)
            break;
        Photo p;
        if (!loadphoto(path, p, error)) {
            std::fprintf(stderr, "evaluatorcheck: %s\n", error.c_str());
            return 1;
        }
        ++photos;
        const Trace want = tracedetection(StageEvaluator::scalar, p);
        candidates += static_cast<long>(want.chains.front().size());
        boxes += static_cast<long>(want.boxes.size());
        for (StageEvaluator e : others) {
            const Trace got = tracedetection(e, p);
            for (size_t s = 0; s < want.chains.size() || s < got.chains.size(); ++s) {
                const bool same = s < want.chains.size() && s < got.chains.size() &&
                                  got.chains[s] == want.chains[s];
                if (!same) {
                    std::printf("DIFFERENT %s: %s after stage %zu\n", path.c_str(), evaluatorname(e), s + 1);
                    ++differences;
                    break;
                }
            }
            if (got.boxes != want.boxes) {
                std::printf("DIFFERENT %s: %s detections\n", path.c_str(), evaluatorname(e));
                ++differences;
            }
        }
        const int written = static_cast<int>(want.chains.front().size());
        const Trace got = tracedetection(StageEvaluator::scalar, p, true, written);
        if (got.chains.back() != want.chains.back() || got.links != want.links || got.first != want.first ||
            got.count != want.count) {
            std::printf("DIFFERENT %s: detect leaves another list\n", path.c_str());
            ++differences;
        }
        if (got.boxes != want.boxes) {
            std::printf("DIFFERENT %s: detect detections\n", path.c_str());
            ++differences;
        }
    }
    std::printf("evaluatorcheck: %ld photos, %ld candidates after the scan, %ld merged groups; "
                "compared with scalar:",
                photos, candidates, boxes);
    for (StageEvaluator e : others)
        std::printf(" %s", evaluatorname(e));
    if (others.empty())
        std::printf(" no vector evaluator on this CPU,");
    std::printf(" detect (%s)", evaluatorname(fastestevaluator()));
    std::printf("; %ld difference%s\n", differences, differences == 1 ? "" : "s");
    return differences == 0 ? 0 : 1;
}
