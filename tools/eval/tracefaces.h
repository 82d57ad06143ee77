#pragma once
// Which faces facetrace follows, and what it reads off a face's windows:
// the clear upright faces missed against as many found ones, each face's
// best window, the margins of the windows entering a stage.

#include <cstddef>
#include <vector>

#include "faceloss.h"

// A clear upright face: eye distance 20 px or more, roll under 10 degrees.
bool isclear(const FaceTraits& t);

// Indices of the clear faces that are missed, and of as many clear found
// faces spread evenly over the found ones in set order (all when fewer).
struct TraceSelection {
    std::vector<int> missed;
    std::vector<int> found;
};
TraceSelection selectclear(const std::vector<FaceLoss>& faces);

// The names of the two groups, missed first.
extern const char* const selectionname[2];

// The window of a face that got furthest: the last step it is alive after,
// then its margin in the last stage it entered. -1 when none passed stage 1.
int bestwindow(const FaceWindows& w);

// The margins, best first, of the windows that entered step s (1 on).
std::vector<int> enteringmargins(const FaceWindows& w, size_t s);

// How many of the face's windows placed as the trainer places are alive
// after step s.
long placedalive(const FaceWindows& w, size_t s);

// The step in which a window died, or the step count when it passed all.
size_t endstep(const HitWindow& h, size_t steps);
