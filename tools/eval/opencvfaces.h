#pragma once
// OpenCV's cascade face detectors (Haar and LBP) as peers. One scan per image
// and setting collects every accepted window; the sweep over minNeighbors
// then only groups those windows again, as detectMultiScale does itself.

#include <string>
#include <vector>

#include "pixelrect.h"
#include "tools/photo/photo.h"

struct PeerCascade;  // one loaded classifier; use it from one thread at a time

// Loads a cascade file; null with a message when it cannot be read.
PeerCascade* loadcascade(const std::string& path, std::string& error);
void freecascade(PeerCascade* cascade);

// Keeps OpenCV from starting threads of its own, so that every detection
// runs on its caller's thread.
void opencvsinglethread();

// detectMultiScale with minNeighbors 0: every window the cascade accepts at
// the given scale factor and minimum size, ungrouped.
std::vector<PixelRect> opencvwindows(PeerCascade* cascade, const Photo& img, double scalefactor,
                                     int minsize);

// The grouping that detectMultiScale applies for minNeighbors > 0 (windows
// unchanged for 0).
std::vector<PixelRect> groupwindows(const std::vector<PixelRect>& windows, int minneighbours);

// detectMultiScale itself at the given minNeighbors.
std::vector<PixelRect> opencvfaces(PeerCascade* cascade, const Photo& img, double scalefactor,
                                   int minneighbours, int minsize);
