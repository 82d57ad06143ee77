#pragma once
// The held-out yardstick of a trained stage: how the cascade up to it treats
// faces and background it never trained on. Faces: the held-out canvases
// (persons kept out of the crops, photos kept out of faces/300w) that hold two
// or more windows after stages 1 to 4, and how many of them still hold two.
// Background: the negative photos that mining never reads, scanned with the
// cascade before the stage; the share of their windows that get through.

#include <cstdio>
#include <string>

#include "cascadetables.h"
#include "negativescan.h"
#include "windowset.h"

struct Yardstick {
    int photofaces = 0, photokept = 0;  // held-out faces of whole photos: with >= 2 windows, still 2 after the stage
    int cropfaces = 0, cropkept = 0;    // held-out faces of crops
    long long windows = 0;              // held-out negative windows scanned
    long long reaching = 0;             // of them, reaching this stage
    double passing = 0;                 // share of those kept for the measure that pass this stage
    int measured = 0;                   // windows kept for the measure

    double photorate() const { return photofaces ? static_cast<double>(photokept) / photofaces : 0; }
    double croprate() const { return cropfaces ? static_cast<double>(cropkept) / cropfaces : 0; }
    double fpbefore() const { return windows ? static_cast<double>(reaching) / windows : 0; }
    double fpafter() const { return fpbefore() * passing; }
};

// cascade: stages 1 .. n - 1 in feature terms; stage: stage n, calibrated;
// before: the loaded tables of stages 2 .. n - 1. The negative windows are
// cached in the work folder under `name`; background, when given, receives
// the measured ones.
bool measureyardstick(const WindowSet& pool, const FeatureCascade& cascade, const FeatureStage& stage,
                      const std::string& datadir, const std::vector<LoadedStage>& before, ScanOptions scan,
                      const std::string& cachepath, Yardstick& out, std::string& error,
                      WindowSet* background = nullptr);

std::string formatyardstick(const Yardstick& y);
