#pragma once
// The profiles of each group of stages, by stage number; null outside the group.

#include "stageprofile.h"

const StageProfile* profiles0204(int n);
const StageProfile* profiles0508(int n);
const StageProfile* profiles0913(int n);
const StageProfile* profiles1419(int n);
const StageProfile* profiles2024(int n);
