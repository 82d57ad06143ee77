#pragma once
// Windows on parts of real faces: the cascade so far keeps windows that sit
// on an annotated face of the whole photos but hold only part of it (an eye
// region, the mouth and chin, half the face) or see it at the wrong size.
// They are false detections beside the face, and no face-free photo holds
// them. Only the annotated faces themselves are used: a window must stay on
// its face and touch no other face and no box of the ignore list, so the
// unannotated faces of the photos never become negatives.

#include <string>
#include <vector>

#include "cascadetables.h"
#include "facedata.h"
#include "negativescan.h"
#include "windowset.h"

// A face in the coordinates of the scanned photo (pixel centres at integers).
struct PartFace {
    double lex, ley, rex, rey, mx, my;
};

// A box to stay off: centre and half sizes, photo coordinates.
struct KeepOff {
    double x, y, halfw, halfh;
};

struct PartRule {
    double margin = 0.15;  // an eye or the mouth lies at least this many eye distances outside the box
    double reach = 1.0;    // box centre within this many eye distances of the face centre
    double widest = 2.6;   // box at most this many eye distances wide
    double clearance = 1.3;  // other faces: the box stays outside the square of this many eye distances
                             // (half side) around their centre
};

// The face (index into faces) of which the square box (centre col, row; half
// size half) holds only a part, or -1: the box must miss an eye or the mouth
// of that face by the margin, lie on it by the rule, and touch no other face
// and no keep-off box.
int partofface(const std::vector<PartFace>& faces, const std::vector<KeepOff>& keepoff, const PartRule& rule,
               double col, double row, double half);

// The ignore boxes of the whole photos (faces/300w_ignore.csv), by file as
// the face records name it.
bool loadignoreboxes(const std::string& datadir, std::vector<std::pair<std::string, KeepOff>>& out,
                     std::string& error);

uint64_t partfingerprint(const std::string& datadir, const ScanOptions& o, int wanted, uint64_t tables);

// Scans the training photos of faces/300w (never the held-out ones) at the
// scan's scalings and mirrors with stage 1 and the given stages, and keeps up
// to `wanted` part windows, at most o.perphoto per scan, chosen at random.
bool scanpartnegatives(const std::string& datadir, const std::vector<LoadedStage>& stages, const ScanOptions& o,
                       int wanted, WindowSet& out, ScanStats& stats, std::string& error);
