#pragma once
// Faces darker than their surroundings: dark skin, and faces in shadow or
// against the light. The crops' faces are mostly lit and light-skinned; the
// stages see the face through its contrast with what lies around it, so a
// darker face changes the planes throughout the window. The face's oval is
// darkened by a factor with a soft edge, in the face's own frame; the rest of
// the canvas stays as it is.

#include "rng.h"
#include "tools/photo/photo.h"

struct DarkFace {
    double tone;        // factor on the gray levels inside the oval
    double halfwidth;   // of the oval, eye distances
    double halfheight;  // of the oval, eye distances
    double down;        // oval centre below the eye midpoint, eye distances
    double edge;        // width of the soft edge, eye distances
};

DarkFace drawdarkface(Random& rng);

// Darkens the face whose eyes are at (lex, ley) and (rex, rey), image-left first.
void putdarkface(Photo& p, const DarkFace& d, double lex, double ley, double rex, double rey);
