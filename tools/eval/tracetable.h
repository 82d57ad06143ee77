#pragma once
// facetrace's report: the clear upright faces that the detector misses
// against as many that it finds, stage by stage (windows on the face, their
// best score against the cutoff), the votes per dlevel of the windows that
// die in the last stages, where the best window of each face sits, and the
// windows per stage of faces of about 20, 40 and 80 px eye distance.

#include <string>
#include <vector>

#include "faceloss.h"
#include "report.h"

// A clear upright face: eye distance 20 px or more, roll under 10 degrees.
bool isclear(const FaceTraits& t);

// Indices of the clear faces that are missed, and of as many clear found
// faces spread evenly over the found ones in set order (all when fewer).
struct TraceSelection {
    std::vector<int> missed;
    std::vector<int> found;
};
TraceSelection selectclear(const std::vector<FaceLoss>& faces);

// The window of a face that got furthest: the last step it is alive after,
// then its margin in the last stage it entered. -1 when none passed stage 1.
int bestwindow(const FaceWindows& w);

// Per face, stage by stage: file,face,selection,eye_distance,tilt,outcome,
// stage,entering,alive,placed_alive,best_margin,second_margin.
std::string tracestagescsv(const std::vector<FaceLoss>& faces, const TraceSelection& sel,
                           const std::vector<int>& stages);

// Per selected face: file,face,selection,eye_distance,tilt,contrast,
// brightness,outcome,last_stage,expected_level,top_level,placed_positions,
// placed_windows (passing stage 1), and its best window: level, ratio, down,
// side, stage (the last it entered) and margin there.
std::string tracefacescsv(const std::vector<FaceLoss>& faces, const TraceSelection& sel,
                          const std::vector<int>& stages);

// Every window of a selected face that dies in stage 20 or later or passes
// the last one: file,face,selection,stage,passed,level,ratio,down,side,
// margin, votes per dlevel.
std::string tracewindowscsv(const std::vector<FaceLoss>& faces, const TraceSelection& sel,
                            const std::vector<int>& stages);

// The whole report in markdown.
std::string tracereport(const std::vector<FaceLoss>& faces, const TraceSelection& sel,
                        const std::vector<int>& stages, const SetInfo& set, double dthresh);
