#pragma once
// Scoring detections against labelled faces: when a box hits a face, and the
// one-to-one pairing of faces and detections. The rule is the same for every
// detector.

#include <vector>

// Landmarks of one labelled face, zero-based pixel centres (x right, y down):
// image-left eye, image-right eye, nose tip, mouth centre.
struct Landmarks {
    double lex, ley;
    double rex, rey;
    double nx, ny;
    double mx, my;
};

// A detection box: its centre in zero-based pixel coordinates and its size;
// it spans centre -/+ half its size on each axis.
struct FaceBox {
    double x;
    double y;
    double width;
    double height;
};

// A square box of the given side around a centre.
FaceBox squarebox(double x, double y, double side);

// A row of tovrinal's result (1-based centre column and row, face width):
// the square of that width around the zero-based centre.
FaceBox resultbox(double x, double y, double width);

// The box covering whole pixels: columns left .. left + width - 1 and rows
// top .. top + height - 1 (the rectangles of OpenCV and dlib).
FaceBox pixelbox(long left, long top, long width, long height);

double eyedistance(const Landmarks& f);

// The face centre: halfway between the eye midpoint and the mouth.
void facecentre(const Landmarks& f, double& x, double& y);

// Widest box, in eye distances, that still counts as a hit: a box much
// larger than the face around it hits its landmarks without locating it.
constexpr double maxhitwidth = 4.0;

// A box hits a face when both eye centres and the mouth centre lie inside it
// (edges included) and it is at most maxhitwidth eye distances wide.
bool hits(const FaceBox& box, const Landmarks& face);

// Pairs faces and detections one to one: the hitting pairs are taken in order
// of increasing distance between the box centre and the face centre (ties:
// lower face index, then lower detection index) while both are free. Fills
// faceofdet (per detection the paired face or -1) and detofface (per face the
// paired detection or -1).
void matchfaces(const std::vector<Landmarks>& faces, const std::vector<FaceBox>& dets,
                std::vector<int>& faceofdet, std::vector<int>& detofface);
