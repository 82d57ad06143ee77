#include "facematch.h"

#include <algorithm>
#include <cmath>

double eyedistance(const Landmarks& f)
{
    return std::hypot(f.rex - f.lex, f.rey - f.ley);
}

FaceBox referencebox(const Landmarks& f)
{
    double ex = 0.5 * (f.lex + f.rex);
    double ey = 0.5 * (f.ley + f.rey);
    FaceBox b;
    b.x = 0.5 * (ex + f.mx);
    b.y = 0.5 * (ey + f.my);
    b.size = refsidefactor * eyedistance(f);
    return b;
}

double matchcost(const FaceBox& ref, const FaceBox& det, const MatchRule& rule)
{
    if (!(ref.size > 0) || !(det.size > 0))
        return -1;
    double offset = std::hypot(det.x - ref.x, det.y - ref.y) / ref.size;
    double scale = det.size / ref.size;
    if (offset > rule.maxoffset || scale < rule.minscale || scale > rule.maxscale)
        return -1;
    // Size disagreement on a log scale, relative to the limit on its side.
    double disagree = scale >= 1 ? std::log(scale) / std::log(rule.maxscale)
                                 : std::log(scale) / std::log(rule.minscale);
    double offshare = rule.maxoffset > 0 ? offset / rule.maxoffset : 0;
    return offshare + disagree;
}

namespace {

struct Candidate {
    double cost;
    int face;
    int det;
};

}  // namespace

void matchfaces(const std::vector<FaceBox>& faces, const std::vector<FaceBox>& dets,
                const MatchRule& rule, std::vector<int>& faceofdet,
                std::vector<int>& detofface)
{
    faceofdet.assign(dets.size(), -1);
    detofface.assign(faces.size(), -1);

    std::vector<Candidate> pairs;
    for (int f = 0; f < (int)faces.size(); ++f)
        for (int d = 0; d < (int)dets.size(); ++d) {
            double c = matchcost(faces[f], dets[d], rule);
            if (c >= 0)
                pairs.push_back({c, f, d});
        }
    std::sort(pairs.begin(), pairs.end(), [](const Candidate& a, const Candidate& b) {
        if (a.cost != b.cost)
            return a.cost < b.cost;
        if (a.face != b.face)
            return a.face < b.face;
        return a.det < b.det;
    });
    for (const Candidate& p : pairs)
        if (detofface[p.face] < 0 && faceofdet[p.det] < 0) {
            detofface[p.face] = p.det;
            faceofdet[p.det] = p.face;
        }
}
