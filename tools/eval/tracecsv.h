#pragma once
// facetrace's tables of the selected faces, for a closer look: one row per
// face, per face and stage, and per window of the last stages.

#include <string>
#include <vector>

#include "tracefaces.h"

// Per selected face: file,face,selection,eye_distance,tilt,contrast,
// brightness,outcome,last_stage,expected_level,top_level,placed_positions,
// placed_windows (passing stage 1), and its best window: level, ratio, down,
// side, stage (the last it entered) and margin there.
std::string tracefacescsv(const std::vector<FaceLoss>& faces, const TraceSelection& sel,
                          const std::vector<int>& stages);

// Per face, stage by stage: file,face,selection,eye_distance,tilt,outcome,
// stage,entering,alive,placed_alive,best_margin,second_margin.
std::string tracestagescsv(const std::vector<FaceLoss>& faces, const TraceSelection& sel,
                           const std::vector<int>& stages);

// Every window of a selected face that dies in stage 20 or later or passes
// the last one: file,face,selection,stage,passed,level,ratio,down,side,
// margin, votes per dlevel.
std::string tracewindowscsv(const std::vector<FaceLoss>& faces, const TraceSelection& sel,
                            const std::vector<int>& stages);
