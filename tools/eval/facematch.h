#pragma once
// Scoring detections against annotated faces: reference boxes from landmarks
// and a greedy one-to-one matcher.

#include <vector>

// Landmarks of one annotated face, zero-based pixel coordinates (x right,
// y down): image-left eye, image-right eye, nose tip, mouth centre.
struct Landmarks {
    double lex, ley;
    double rex, rey;
    double nx, ny;
    double mx, my;
};

// A square box: centre in zero-based pixel coordinates and side length.
struct FaceBox {
    double x;
    double y;
    double size;
};

// Reference box of an annotated face: centred halfway between the eye
// midpoint and the mouth, refsidefactor eye distances wide. A frontal face
// spans about two eye distances from cheek to cheek and from brow to chin,
// and its middle lies about half an eye distance below the eyes.
constexpr double refsidefactor = 2.0;

double eyedistance(const Landmarks& f);
FaceBox referencebox(const Landmarks& f);

// When a detection counts as a find of a reference face: its centre lies
// within maxoffset x reference size of the reference centre (Euclidean), and
// its size is between minscale and maxscale times the reference size.
struct MatchRule {
    double maxoffset = 0.3;
    double minscale = 0.5;
    double maxscale = 2.0;
};

// How well det fits ref: below 0 when it does not match at all, otherwise
// the centre offset and the size disagreement, each as a share of its limit,
// added up (0 is a perfect fit, 2 the worst acceptable).
double matchcost(const FaceBox& ref, const FaceBox& det, const MatchRule& rule);

// Pairs faces and detections one to one: all acceptable pairs are taken in
// order of increasing cost (ties: lower face index, then lower detection
// index) while both partners are free. Fills faceofdet (per detection the
// matched face or -1) and detofface (per face the matched detection or -1).
void matchfaces(const std::vector<FaceBox>& faces, const std::vector<FaceBox>& dets,
                const MatchRule& rule, std::vector<int>& faceofdet,
                std::vector<int>& detofface);
