#pragma once
// The stages from 2 on that the detector runs, in cascade order. A stage is
// switched on by adding it here once its table exists.

#include "stages.h"

struct StageEntry {
    int number;                                           // 2 .. 24
    const StageTable* table;                              // its compiled-in table
    void (*run)(Blobspace* bs, DetectionList* list, int dgate);  // dgate used by stage 24 only
};

extern const StageEntry stagelist[];
extern const int stagecount;

// The entry of stage n, or null when that stage is not built.
const StageEntry* findstage(int n);

// The cutoff that the entry's stage applies in a run with dgate: its table's,
// and for the last stage (24) that plus dgate.
int listedcutoff(const StageEntry& s, int dgate);
