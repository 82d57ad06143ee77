#pragma once
// Beards drawn onto a face canvas. Bearded faces are common in ordinary
// photos and rare among the face crops; hair over the jaw, chin and upper lip
// changes the planes below the eyes that the stages rely on. Drawn like the
// eyeglasses, in the face's own frame (eye distances from the eye midpoint,
// along the eye axis and down), with soft edges and a hair texture.

#include "rng.h"
#include "tools/photo/photo.h"

enum class BeardStyle { full, goatee, moustache };

struct Beard {
    BeardStyle style;
    double width;      // half width of the jaw outline, eye distances
    double chin;       // lowest point of the chin, eye distances below the eyes
    double cheek;      // top of the beard at the jaw's sides, eye distances below the eyes
    double mouth;      // centre of the mouth left bare, eye distances below the eyes
    double tone;       // factor on the gray level of the skin under the hair
    double opacity;    // how much of the skin it covers (stubble: little)
    double texture;    // sigma of the hair texture, gray levels
};

Beard drawbeard(Random& rng);

// Draws b onto p for the eyes at (lex, ley) and (rex, rey), image-left first;
// the texture's draws come from rng.
void putbeard(Photo& p, const Beard& b, double lex, double ley, double rex, double rey, Random& rng);
