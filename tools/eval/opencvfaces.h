#pragma once
// OpenCV's Haar cascade face detector, run as a peer on the same photos.

#include <string>
#include <vector>

#include "facematch.h"
#include "tools/photo/photo.h"

struct PeerCascade;  // one loaded classifier; use it from one thread at a time

// Loads a cascade file; null with a message when it cannot be read.
PeerCascade* loadcascade(const std::string& path, std::string& error);
void freecascade(PeerCascade* cascade);

// Keeps OpenCV from starting threads of its own, so that every detection
// runs on its caller's thread.
void opencvsinglethread();

// detectMultiScale with scale factor 1.1, the given minimum neighbour count
// and minimum face size, as boxes in zero-based pixel coordinates.
std::vector<FaceBox> opencvfaces(PeerCascade* cascade, const Photo& img,
                                 int minneighbours, int minsize);
