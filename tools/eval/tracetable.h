#pragma once
// facetrace's report: the clear upright faces that the detector misses
// against as many that it finds, stage by stage (windows on the face, their
// best score against the cutoff), the votes per dlevel of the windows that
// die in the last stages, where the best window of each face sits, and the
// windows per stage of faces of about 20, 40 and 80 px eye distance.

#include <string>
#include <vector>

#include "report.h"
#include "tracefaces.h"

// The whole report in markdown.
std::string tracereport(const std::vector<FaceLoss>& faces, const TraceSelection& sel,
                        const std::vector<int>& stages, const SetInfo& set, double dthresh);
