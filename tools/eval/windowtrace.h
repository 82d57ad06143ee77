#pragma once
// One photo run through the cascade stage by stage, exactly as Detector::run
// runs it, following every window whose box hits a labelled face: how many
// of them the scan holds, how many are alive after each stage, and which
// merge groups the survivors form.

#include <vector>

#include "facematch.h"
#include "pyramid/blobspace.h"
#include "tools/photo/photo.h"

// The steps of a run: step 0 is stage 1 (contrast gate and window scan),
// step i the stage stagelist[i - 1]. The stage number of every step.
std::vector<int> stepstages();

// A merge group that holds windows of a face.
struct GroupFate {
    int members = 0;
    bool dropped = false;  // by suppression
};

// What became of the windows whose box hits one face.
struct FaceWindows {
    long scanned = 0;               // window positions of the scan, before the gate
    std::vector<long> alive;        // per step: of them alive after it
    std::vector<GroupFate> groups;  // the groups of those that reached merging
};

// All windows of one or more runs.
struct WindowCounts {
    long scanned = 0;         // window positions of the scan
    std::vector<long> alive;  // per step: windows alive after it

    void add(const WindowCounts& other);
};

struct PhotoTrace {
    std::vector<FaceWindows> faces;  // one per labelled face
    WindowCounts windows;
    std::vector<FaceBox> reported;   // the plug-in's result rows as boxes, in its order
};

// Runs the photo at dthresh (the contrast offset is 0, as the plug-in passes
// it) and follows the windows of each face.
void tracephoto(const Photo& img, const std::vector<Landmarks>& faces, float dthresh,
                PhotoTrace& out);

// The box of a window in photo pixels: its centre (x, y) in the pyramid's
// axes on a level of the given factor mapped as merging maps it, as wide as
// the plug-in reports a group of that box.
FaceBox windowbox(int x, int y, float factor);

// How many window positions of the scan of this pyramid have a box that hits
// the face, whether or not they pass the contrast gate.
long scannedhits(const Blobspace& bs, const Landmarks& face);
