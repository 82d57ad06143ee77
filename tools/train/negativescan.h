#pragma once
// Bootstrapping negatives: the face-free photos are scanned, at a few scalings
// and mirrored, with the real stage 1 and the tables of the stages trained so
// far; the windows that survive are the negatives of the next stage.

#include <cstdint>
#include <string>
#include <vector>

#include "cascadetables.h"
#include "common/detectionlist.h"
#include "facedata.h"
#include "photodegrade.h"
#include "windowset.h"

struct ScanOptions {
    uint64_t seed = 1;
    int wanted = 10000;       // stop once this many windows are kept
    int perphoto = 8;         // at most this many kept from one scan of a photo
    int maxphotos = 0;        // 0: every photo
    std::vector<double> scalings = {1.0, 0.8909};  // 0.8909 = 2^(-1/6), between pyramid levels
    bool mirrors = true;
    int holdout = 10;         // one photo in this many is never mined: it measures, with heldout
    bool heldout = false;     // scan the held-out photos instead of the mined ones
    int variants = 1;         // scans per (photo, scaling, mirror): the first as stored, the others
                              // degraded like ordinary photos (tone, light, contrast, blur, noise, JPEG)
    DegradeOptions degrade;   // what the degraded variants draw from
    double sharpen = 0;       // share of the degraded variants first sharpened, as the positives are
    double maxsharpen = defaultmaxsharpen;  // strongest unsharp mask drawn
};

struct ScanStats {
    int scans = 0;             // (photo, scaling, mirror) scans done
    int scanstotal = 0;        // scans available
    long long windows = 0;     // windows scanned
    long long survivors = 0;   // windows that passed every stage given
    int kept = 0;
};

// The counts of a scan, kept in a text file beside its cached windows.
bool loadscanstats(const std::string& path, ScanStats& s);
void savescanstats(const std::string& path, const ScanStats& s);

uint64_t scanfingerprint(const std::string& datadir, const ScanOptions& o, uint64_t tables);

// Whether a negative photo belongs to the held-out share (1 in `holdout`).
bool heldoutnegative(const NegativeRecord& r, int holdout);

// Runs stage 1 and the given stages (2 .. k-1, in order) over the photos in a
// seeded order and keeps up to o.wanted surviving windows, at most o.perphoto
// per scan, chosen at random.
bool scannegatives(const std::string& datadir, const std::vector<LoadedStage>& stages, const ScanOptions& o,
                   WindowSet& out, ScanStats& stats, std::string& error);

// The survivors of one gray buffer (pyramid view, width x height) after
// stage 1 and the given stages; returns the number of windows scanned.
long long scanbuffer(const unsigned char* pixels, int width, int height,
                     const std::vector<LoadedStage>& stages, std::vector<Detection>& survivors,
                     Blobspace** keep = nullptr);
