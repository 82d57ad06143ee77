#pragma once
// Where a window sits on a labelled face in the terms the trainer collects
// its face windows in: a window 2.25 eye distances wide, centred 0.64 eye
// distances below the eye midpoint; the windows within 15 % of that size and
// 0.15 eye distances of that centre are the ones the stages learn from.

#include "facematch.h"

struct WindowPlace {
    double ratio = 0;  // window width over the expected width
    double down = 0;   // centre offset from the expected centre, in eye distances, down the face
    double side = 0;   // ... along the eye line, towards the image-right eye
};

constexpr double expectedwidth = 2.25;  // eye distances
constexpr double expecteddown = 0.64;   // eye distances below the eye midpoint
constexpr double sizetolerance = 0.15;
constexpr double placetolerance = 0.15;

// The window of this level centred at (x, y) of the pyramid's axes (x runs
// down the photo's rows), its centre at (y + 0.5, x + 0.5) times the level's
// factor in photo pixels as merging places it, as wide as its box.
WindowPlace windowplace(const Landmarks& f, int level, int x, int y);

// Whether a window so placed is one the trainer takes with its default
// tolerances: size and centre within them (on every level alike).
bool trainerplaced(const WindowPlace& p);

// The fractional level whose window has the expected width for this face.
double expectedlevel(const Landmarks& f);
