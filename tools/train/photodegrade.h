#pragma once
// What real photos do to a face that clean crops do not: a tone curve,
// light from one side, low contrast, lens blur, sensor noise and JPEG
// compression at the size the face is seen at. Each is drawn at random per
// canvas, so the positives span the variety of ordinary photos.

#include "rng.h"
#include "tools/photo/photo.h"

struct DegradeOptions {
    double gammaspread = 0.3;   // gamma within exp(+-ln(1 + spread))
    double maxlight = 0.3;      // largest brightness change across the face, as a share
    double mincontrast = 0.6;   // contrast factor drawn within [min, 1.15] for half the canvases,
    double maxcontrast = 1.15;  // within [0.85, max] for the others
    double maxbias = 30;        // brightness offset, gray levels
    double maxblur = 0.5;       // Gaussian sigma in pixels, drawn for half the canvases
    double maxnoise = 3;        // Gaussian noise sigma in gray levels, for half the canvases
    int minquality = 50;        // JPEG quality range, for jpegshare of the canvases
    int maxquality = 95;
    double jpegshare = 0.5;
};

struct Degradation {
    double gamma = 1;
    double light = 0;          // brightness change per face size along (lightx, lighty)
    double lightx = 1, lighty = 0;
    double contrast = 1, bias = 0;
    double blur = 0, noise = 0;
    int quality = 0;           // 0: no JPEG
};

Degradation drawdegradation(Random& rng, const DegradeOptions& o);

// Applies d to p; the light changes around (col, row) over a face of this
// size. Noise draws come from rng.
void degradephoto(Photo& p, const Degradation& d, double col, double row, double size, Random& rng);

// Gaussian blur in place (separable, borders clamped).
void blurphoto(Photo& p, double sigma);

// Unsharp masking in place: p + amount * (p - blur(p, sigma)), as cameras and
// the resizing of many web tools leave small faces with crisper edges than
// area averaging does.
void sharpenphoto(Photo& p, double sigma, double amount);

// The strongest unsharp mask drawn unless an option asks for another.
constexpr double defaultmaxsharpen = 1.2;

// With probability share, sharpens p by an unsharp mask of radius 0.6 to
// 1.2 px and strength 0.3 to maxamount, all drawn from rng. Returns whether
// it did.
bool maybesharpen(Photo& p, double share, double maxamount, Random& rng);
