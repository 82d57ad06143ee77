#pragma once
// Image borders close to a face. Web photos are often cut tightly around a
// person, so many faces lie within a window width of the photo's edge, where
// the coarse planes of the pyramid read the scan's margins instead of
// surroundings. Canvases cut the same way give the stages such faces to learn.

#include "facewindows.h"
#include "rng.h"
#include "tools/photo/photo.h"

// Keeps columns [x0, x1) and rows [y0, y1) of the canvas (clamped to it) and
// moves the eyes with them.
void cutcanvas(Photo& canvas, CanvasFace& face, int x0, int y0, int x1, int y1);

// Cuts one side of the canvas (three times in ten two sides) so that the
// border lies nearmost to farmost window widths (ratio eye distances) from
// the face's expected window centre; a border already closer stays.
void cutnearface(Photo& canvas, CanvasFace& face, double ratio, double down, Random& rng, double nearmost = 0.4,
                 double farmost = 1.5);
