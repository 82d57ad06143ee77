#pragma once
// Puts a landmarked face into a canvas so that a window of a chosen pyramid
// level sees it at a chosen place and size: the face is scaled, rotated and
// mirrored around the window centre, the crop continues by reflection past its
// border (or fades into the surroundings of a face of a whole photo), and the
// canvas is handed over in the pyramid's (transposed) view.

#include <vector>

#include "facedata.h"
#include "tools/photo/photo.h"

// Where a window sits on a face, in eye distances.
struct FacePlacement {
    double ratio;  // window width (twice the half-size) over the eye distance
    double down;   // window centre below the eye midpoint, along the face's own vertical
    double side;   // window centre toward the image-right eye, along the eye line
};

struct RenderPlan {
    int level;
    FacePlacement place;
    double angle;  // rotation added to the face's own roll, radians
    bool mirror;
    double gain;   // contrast factor around gray 128
    double bias;   // brightness offset
    // Optional surroundings: a whole photo whose face is laid under the crop's
    // face (eyes on eyes), seen where the crop ends. A crop continued by
    // reflection repeats its own face around it, which the coarse levels
    // would learn as the surroundings of every face.
    const Photo* context = nullptr;
    const FaceRecord* contextface = nullptr;
    double feather = 0.4;  // width of the fade at the crop's border, eye distances of the crop
    // Moves the face (and the window on it) off the canvas centre, level-0
    // canvas pixels: a face always centred alike sits at one phase of the
    // coarse planes' pixel grid, which real photos do not keep.
    double shiftx = 0, shifty = 0;
};

struct FaceSample {
    int width = 0, height = 0;  // pyramid size: photo rows, photo columns
    std::vector<unsigned char> buffer;  // pyramid view
    int x = 0, y = 0, level = 0;        // the window
    bool inframe = false;    // the window's box lies inside the source crop
    double blackshare = 0;   // share of the box on near-black (< 8) wedges joined to the crop's border
    // The eyes in the canvas (column, row), image-left first after mirroring.
    double lex = 0, ley = 0, rex = 0, rey = 0;
};

// 2^(level / 3), in single precision as the merging step forms it.
double levelscale(int level);
// One pixel of the coarsest plane that a stump of a window of this level
// reads (nine levels coarser), in level-0 pixels.
double coarsestpixel(int level);
// Half-size in level-0 pixels of the box of a window of this level.
int windowhalf(int level);
// Side of the square canvas used for a window of this level: room for the
// window's surroundings that the coarse stumps read, and enough levels.
int canvasside(int level);
// Levels of the pyramid of a square image of this side.
int pyramidlevels(int side);

bool renderface(const Photo& src, const FaceRecord& face, const RenderPlan& plan, FaceSample& out);
