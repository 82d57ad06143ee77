/*
 * Defines the geometry shared by every detector's scoring: boxes are centres with sizes, converted
 * from each detector's own form. A box hits a face when it covers both eyes and the mouth and is
 * not too wide; matchfaces then pairs hitting boxes and faces greedily by centre distance.
 */
#include "facematch.h"

#include <algorithm>
#include <cmath>

FaceBox squarebox(double x, double y, double side)
{
    return {x, y, side, side};
}

FaceBox resultbox(double x, double y, double width)
{
    // Shifts the 1-based centre to zero-based; the width serves as both sides.
    return squarebox(x - 1, y - 1, width);
}

// For example left 10, width 4: centre 11.5, spanning 9.5 to 13.5, the outer edges of columns 10
// and 13.
FaceBox pixelbox(long left, long top, long width, long height)
{
    // Pixel column c spans c - 0.5 .. c + 0.5.
    return {left + 0.5 * (width - 1), top + 0.5 * (height - 1), (double)width, (double)height};
}

double eyedistance(const Landmarks& f)
{
    return std::hypot(f.rex - f.lex, f.rey - f.ley);
}

void facecentre(const Landmarks& f, double& x, double& y)
{
    // The mean of the eye midpoint and the mouth centre; the nose does not take part.
    x = 0.5 * (0.5 * (f.lex + f.rex) + f.mx);
    y = 0.5 * (0.5 * (f.ley + f.rey) + f.my);
}

namespace {

bool inside(const FaceBox& b, double x, double y)
{
    return std::fabs(x - b.x) <= 0.5 * b.width && std::fabs(y - b.y) <= 0.5 * b.height;
}

struct Candidate {
    double distance;
    int face;
    int det;
};

}  // namespace

bool hits(const FaceBox& box, const Landmarks& face)
{
    // Only the width is limited; the height is checked only through the landmarks lying inside.
    return box.width <= maxhitwidth * eyedistance(face) && inside(box, face.lex, face.ley) &&
           inside(box, face.rex, face.rey) && inside(box, face.mx, face.my);
}

void matchfaces(const std::vector<Landmarks>& faces, const std::vector<FaceBox>& dets,
                std::vector<int>& faceofdet, std::vector<int>& detofface)
{
    faceofdet.assign(dets.size(), -1);
    detofface.assign(faces.size(), -1);

    std::vector<Candidate> pairs;
    for (int f = 0; f < (int)faces.size(); ++f) {
        double cx, cy;
        facecentre(faces[f], cx, cy);
        for (int d = 0; d < (int)dets.size(); ++d)
            if (hits(dets[d], faces[f]))
                pairs.push_back({std::hypot(dets[d].x - cx, dets[d].y - cy), f, d});
    }
    // A total order, so equal distances pair the same way on every run.
    std::sort(pairs.begin(), pairs.end(), [](const Candidate& a, const Candidate& b) {
        if (a.distance != b.distance)
            return a.distance < b.distance;
        if (a.face != b.face)
            return a.face < b.face;
        return a.det < b.det;
    });
    // Greedy: a face whose nearest box went to a closer face can still take its next hitting box.
    for (const Candidate& p : pairs)
        if (detofface[p.face] < 0 && faceofdet[p.det] < 0) {
            detofface[p.face] = p.det;
            faceofdet[p.det] = p.face;
        }
}
