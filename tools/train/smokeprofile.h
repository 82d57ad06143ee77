#pragma once
// A small made-up stage shape that exercises every kind of constraint: a
// pinned row with open fields, pinned rows that split groups, each offset rule
// and an excluded dy.

#include "tools/stagetable/stageprofile.h"

StageProfile smokeprofile();
