#include "detectioncheck.h"

#include <sstream>
#include <vector>

#include "detector/capacity.h"
#include "detector/detector.h"
#include "detector/evaluator/evaluator.h"
#include "detector/gates.h"
#include "mergereference.h"
#include "pyramid/blobspace.h"

namespace {

// Above this many surviving windows the all-pairs reference is skipped: it
// is quadratic.
const std::size_t referencelimit = 1500;

struct Run {
    std::vector<Cand> survivors;
    std::vector<Box> finals;
};

Run detectonce(const FuzzImage& img, Detector& detector)
{
    Blobspace bs(img.width, img.height, 3, 5, 5, 2);
    bs.initialize(img.pixels.data(), imtype_gray8);
    detector.run(&bs, 0.0f, img.dthresh);
    return {chaincandidates(*detector.cands), finalboxes(*detector.finals)};
}

// The windows that survive the cascade with the scalar stage evaluator, the
// reference of the vector ones that the detector uses where it can.
std::vector<Cand> scalarsurvivors(const FuzzImage& img)
{
    Blobspace bs(img.width, img.height, 3, 5, 5, 2);
    bs.initialize(img.pixels.data(), imtype_gray8);
    DetectionList list{0, nullptr, 0, -1};
    struct Release {
        DetectionList& l;
        ~Release() { delete[] l.data; }
    } release{list};
    const int estimate = estimatecapacity(&bs);
    if (estimate > 0)
        replacecandidates(&list, estimate);
    detectwith(StageEvaluator::scalar, &bs, &list, contrastgate(0.0f), decisiongate(img.dthresh));
    return chaincandidates(list);
}

bool samewindows(const std::vector<Cand>& a, const std::vector<Cand>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].level != b[i].level)
            return false;
    return true;
}

std::string describe(const std::vector<Box>& boxes)
{
    std::ostringstream os;
    for (const Box& b : boxes)
        os << b << " ";
    return os.str();
}

// A box lies in the image when its centre does and its edges reach at most
// one pixel before the first pixel and past the last one by no more than
// rx / 8 + 2: a level's size is rounded up, so its last windows map to
// slightly beyond the image's end.
bool inside(const Box& b, int width, int height)
{
    auto along = [](int c, int r, int n) { return c >= 0 && c < n && c - r >= -1 && c + r <= n - 1 + r / 8 + 2; };
    return along(b.x, b.rx, width) && along(b.y, b.ry, height);
}

}  // namespace

std::string checkdetection(const FuzzImage& img)
{
    std::ostringstream fail;
    fail << img.width << " x " << img.height << ", dthresh " << img.dthresh << ": ";

    Detector detector;
    Run first = detectonce(img, detector);
    for (const Box& b : first.finals) {
        if (b.members < 1 || b.rx != b.ry || b.rx < 10 || !inside(b, img.width, img.height)) {
            fail << "box " << b << " out of shape or outside the image";
            return fail.str();
        }
    }
    if (!samewindows(scalarsurvivors(img), first.survivors)) {
        fail << "the scalar stage evaluator leaves other windows than the detector's";
        return fail.str();
    }
    if (first.survivors.size() <= referencelimit) {
        std::vector<Box> reference = bruteforce(first.survivors);
        if (first.finals != reference) {
            fail << "merged " << describe(first.finals) << "but testing all pairs gives " << describe(reference);
            return fail.str();
        }
    }
    Run second = detectonce(img, detector);
    if (second.finals != first.finals) {
        fail << "first run " << describe(first.finals) << "second run " << describe(second.finals);
        return fail.str();
    }
    return std::string();
}
