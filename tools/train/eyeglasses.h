#pragma once
// Eyeglasses drawn onto a face canvas. Many faces of ordinary photos wear
// glasses, far more than the face crops show; a frame across the eyes changes
// exactly the plane values the stages look at most. Frames are drawn in the
// face's own frame (along the eye axis) with soft edges, so they stay
// plausible at every size and tilt the canvases come in.

#include "rng.h"
#include "tools/photo/photo.h"

struct Eyeglasses {
    double halfwidth, halfheight;  // of each lens, eye distances
    double roundness;              // superellipse exponent: 2 round .. 4 rectangular
    double spread;                 // lens centres at +-(0.5 + spread) eye distances
    double drop;                   // lens centres this far below the eyes, eye distances
    double thickness;              // frame line width, eye distances
    double frame;                  // gray level of the frame
    double opacity;                // of the frame
    double tint;                   // factor on the gray level inside the lenses (1: clear)
    bool temples;                  // arms running out to the sides
};

Eyeglasses drawglasses(Random& rng);

// Draws g onto p for the eyes at (lex, ley) and (rex, rey), image-left first.
void puteyeglasses(Photo& p, const Eyeglasses& g, double lex, double ley, double rex, double rey);
