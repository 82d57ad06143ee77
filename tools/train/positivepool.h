#pragma once
// The pool of positive windows, taken as the scan sees faces: each face is put
// into canvases (a face crop rendered for a random pyramid level with tilt,
// or a whole photo scaled down by area averaging so that the face is small),
// the canvas gets the degradations of ordinary photos, and every window that
// the real pyramid, stage 1 and stages 2 to 4 leave on the face is kept. The
// pool holds them all; each stage takes those that pass the stages before it.

#include <cstdint>
#include <string>

#include "facedata.h"
#include "facerender.h"
#include "facewindows.h"
#include "photodegrade.h"
#include "windowset.h"

struct PoolOptions {
    uint64_t seed = 1;
    int samples = 2;            // canvases per face crop
    int photosamples = 12;      // canvases per face of the whole photos
    int maxfaces = 0;           // 0: all faces; else that many of each kind, spread evenly
    int maxlevel = 5;           // crop canvases are made for windows on levels 0 .. maxlevel
    double maxupscale = 1.2;    // a crop canvas may enlarge the crop at most this much
    double mineye = 8;          // eye distance drawn for photo canvases (log-uniform, never enlarged)
    double maxeye = 40;
    WindowMatch match;          // which windows count as on the face
    int perface = 8;            // windows kept per canvas at most
    double ratiospread = 0.12;  // crop canvases: ratio within centre.ratio x [1 - spread, 1 + spread]
    double jitter = 0.15;       // crop canvases: face placement shift, eye distances
    double maxangle = 8.0;      // crop canvases: degrees added to the face's own roll
    double maxblack = 0.02;     // largest share of the face box on black wedges at the crop's border
    double maxsideways = 0.3;   // faces whose mouth is further sideways are not used
    double glasses = 0;         // share of the canvases that get eyeglasses drawn on
    double beards = 0;          // share of the canvases that get a beard drawn on
    double darkfaces = 0;       // share of the canvases whose face is darkened against its surroundings
    double sharpen = 0;         // share of the canvases sharpened (unsharp mask) before the degradations
    double maxsharpen = defaultmaxsharpen;  // strongest unsharp mask drawn
    // Share of the canvases cut so that an image border lies close to the
    // face; with it, whole-photo canvases also end where their photo ends.
    double borders = 0;
    // Share of the crop canvases whose surroundings come from a whole photo
    // (its face laid under the crop's, eyes on eyes) instead of reflection.
    double context = 0;
    // Every canvas puts its face at a random phase of the coarsest plane's
    // pixel grid instead of always at the same place of the canvas.
    bool gridshift = false;
    DegradeOptions degrade;
};

struct PoolStats {
    int faces = 0;       // faces used
    int skippedyaw = 0;  // faces left out as turned
    int unreadable = 0;
    int canvases = 0;
    int offframe = 0;    // crop canvases whose face box left the crop
    int blackened = 0;   // crop canvases on LFW's black wedges
    long long matching = 0;  // windows on the faces before stage 1
    long long passing = 0;   // of them, passing stages 1 to 4
    int windows = 0;     // windows kept
};

uint64_t poolfingerprint(const std::string& datadir, const PoolOptions& o);

// Builds the pool; windows appear crop faces first, then photo faces, each in
// face order and then canvas order.
bool buildpositivepool(const std::string& datadir, const PoolOptions& o, WindowSet& out, PoolStats& stats,
                       std::string& error);

// Window features of a rendered sample; false when the pyramid is too small.
bool samplefeatures(const FaceSample& s, int& norm, short* features);

// The canvas of a whole photo for one face at eye distance `eye` (never
// enlarged) for windows of ratio eye distances, mirrored or not: the photo scaled down, cut around the face with
// room for the coarse levels, continued by reflection where it ends (or, with
// photoborders, ending there too). The face's eyes in the canvas go to f.
// The phases (0 .. 1, 0.5 the middle) move the cut by a fraction of the
// coarsest plane's pixel around the face.
Photo photocanvas(const Photo& photo, const FaceRecord& face, double eye, double ratio, bool mirror, CanvasFace& f,
                  bool photoborders = false, double phasex = 0.5, double phasey = 0.5);
