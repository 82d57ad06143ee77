#pragma once
// The loss report of a labelled set: faces.csv (one row per face) and
// loss.md (where faces are lost, survival per stage, found rate by face
// size, tilt, turn and contrast).

#include <string>
#include <vector>

#include "faceloss.h"
#include "report.h"

// One row per face: file, face index, its traits, the windows of the scan
// that hit it, how many of them pass stage 1 and the last stage, the number
// of the last stage that one passes (0: none passes stage 1) and the outcome.
// stages holds the stage number of every step (stepstages()).
std::string facescsv(const std::vector<FaceLoss>& faces, const std::vector<int>& stages);

// The markdown report. windows holds the counts of all windows of the set.
std::string losstable(const std::vector<FaceLoss>& faces, const WindowCounts& windows,
                      const std::vector<int>& stages, const SetInfo& set, double dthresh);

// The first table of losstable alone: where the faces are lost.
std::string wheretable(const std::vector<FaceLoss>& faces, const std::vector<int>& stages);
