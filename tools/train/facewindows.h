#pragma once
// The windows that the real scan places on a face: a canvas holding the face
// runs through the pyramid, stage 1 and the given stages 2 to 4, and every
// surviving window close enough to the face's expected placement (size and
// centre) is kept, with its features, as the cascade will later see it.

#include <vector>

#include "facerender.h"
#include "tools/photo/photo.h"
#include "windowset.h"

// Eye centres in canvas coordinates (column, row; pixel centres at integers).
struct CanvasFace {
    double lex, ley, rex, rey;
};

struct WindowMatch {
    FacePlacement centre = {2.25, 0.64, 0.0};
    double sizetol = 0.15;   // window width within this share of centre.ratio eye distances
    double placetol = 0.15;  // window centre within this many eye distances of the expected one
    // A window of level 0, the smallest the scan has, may be up to this share
    // larger than expected: faces smaller than it can only be found by it.
    double finesttol = 0.15;
};

// Whether a window of this level centred at (col, row) of the canvas sits on
// the face as m asks.
bool windowonface(const CanvasFace& f, const WindowMatch& m, int level, double col, double row);

struct CanvasWindows {
    int matching = 0;  // windows on the face before stage 1 (inside the scan's bounds)
    int passing = 0;   // of them, passing stages 1 to 4
};

// Scans the canvas and adds the matching windows that pass stages 1 to 4 to
// out (at most `most` of them, chosen with rng when there are more), with
// the given source, item, variant and held-out mark.
CanvasWindows facewindows(const Photo& canvas, const CanvasFace& face, const WindowMatch& m, int most,
                          uint64_t seed, WindowInfo info, WindowSet& out);
