#pragma once
// One photo run through the cascade stage by stage, exactly as Detector::run
// runs it, following every window whose box hits a labelled face: how many
// of them the scan holds, how many are alive after each stage, and which
// merge groups the survivors form.

#include <vector>

#include "facematch.h"
#include "pyramid/blobspace.h"
#include "tools/photo/photo.h"
#include "windowplace.h"

// The steps of a run: step 0 is stage 1 (contrast gate and window scan),
// step i the stage stagelist[i - 1]. The stage number of every step.
std::vector<int> stepstages();

// A merge group that holds windows of a face.
struct GroupFate {
    int members = 0;
    bool dropped = false;  // by suppression
};

// A window of the scan whose box hits a face, as the run left it.
struct HitWindow {
    int level = 0, x = 0, y = 0;  // pyramid axes: x runs down the photo's rows
    int last = 0;                 // the last step after which it is alive
    int group = -1;               // index in FaceWindows::groups, -1 when it reached no group
    WindowPlace place;            // where it sits on the face
    bool placed = false;          // as the trainer's face windows sit (trainerplaced)
    // Filled only when the run scores its windows: per step from 1 on that it
    // entered, its score minus that stage's cutoff (it passes when above 0),
    // and the votes per dlevel of the last stage it entered.
    std::vector<int> margins;
    std::vector<int> dlevelvotes;
};

// What became of the windows whose box hits one face.
struct FaceWindows {
    long scanned = 0;               // window positions of the scan, before the gate
    std::vector<long> alive;        // per step: of them alive after it
    std::vector<GroupFate> groups;  // the groups of those that reached merging
    std::vector<HitWindow> hits = {};  // those that passed stage 1, in scan order
    long placed = 0;                // positions of the scan placed as the trainer places (windowplace.h)
    int toplevel = -1;              // the largest scanned level of the photo
    double expectedlevel = 0;       // the level whose window fits the face (windowplace.h)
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
// it) and follows the windows of each face; with score, also scores each of
// them by every stage it entered.
void tracephoto(const Photo& img, const std::vector<Landmarks>& faces, float dthresh,
                PhotoTrace& out, bool score = false);

// The box of a window in photo pixels: its centre (x, y) in the pyramid's
// axes on a level of the given factor mapped as merging maps it, as wide as
// the plug-in reports a group of that box.
FaceBox windowbox(int x, int y, float factor);

// How many window positions of the scan of this pyramid have a box that hits
// the face, whether or not they pass the contrast gate.
long scannedhits(const Blobspace& bs, const Landmarks& face);

// How many of them sit on the face as the trainer's face windows do.
long scannedplaced(const Blobspace& bs, const Landmarks& face);
