#pragma once
// The pool of positive windows: every usable face rendered several times, each
// time for a window of a random level at the face's geometry, jittered in
// place, size, rotation, mirroring and brightness. The pool holds every
// rendered window; each stage takes those that pass the stages before it.

#include <cstdint>
#include <string>

#include "facedata.h"
#include "facerender.h"
#include "windowset.h"

struct PoolOptions {
    uint64_t seed = 1;
    int samples = 3;            // renderings per face
    int maxfaces = 0;           // 0: all faces; else that many, spread evenly
    int maxlevel = 5;           // windows on levels 0 .. maxlevel
    double maxupscale = 1.2;    // a rendering may enlarge the crop at most this much
    FacePlacement centre = {2.25, 0.64, 0.0};  // measured with stages 1 .. 4 (train measure)
    double ratiospread = 0.12;  // ratio drawn from centre.ratio x [1 - spread, 1 + spread]
    double jitter = 0.1;        // down and side jitter, eye distances
    double maxangle = 5.0;      // degrees, added to the face's own roll
    double gainspread = 0.25;   // contrast factor within exp(+-ln(1 + spread))
    double biasspread = 20.0;   // gray levels
    double maxblack = 0.02;     // largest share of a window on black wedges at the crop's border
    double maxsideways = 0.3;   // faces whose mouth is further sideways are not used
};

struct PoolStats {
    int faces = 0;       // faces rendered
    int skippedyaw = 0;  // faces left out as turned
    int unreadable = 0;
    int renderings = 0;
    int offframe = 0;    // windows whose box left the crop
    int blackened = 0;   // windows on LFW's black wedges
    int windows = 0;
};

uint64_t poolfingerprint(const std::string& datadir, const PoolOptions& o);

// Renders the pool; windows appear in face order, then rendering order.
bool buildpositivepool(const std::string& datadir, const PoolOptions& o, WindowSet& out, PoolStats& stats,
                       std::string& error);

// Window features of a rendered sample; false when the pyramid is too small.
bool samplefeatures(const FaceSample& s, int& norm, short* features);
