// The stages from 2 on that the cascade runs, in order.

#include "stagelist.h"

// Every entry runs through one signature; only the last stage uses dgate.
static void runstage2(Blobspace* bs, DetectionList* list, int) { stage2(bs, list); }
static void runstage3(Blobspace* bs, DetectionList* list, int) { stage3(bs, list); }
static void runstage4(Blobspace* bs, DetectionList* list, int) { stage4(bs, list); }

const StageEntry stagelist[] = {
    {2, &stage2table, runstage2},
    {3, &stage3table, runstage3},
    {4, &stage4table, runstage4},
};

const int stagecount = sizeof(stagelist) / sizeof(stagelist[0]);

const StageEntry* findstage(int n)
{
    for (int i = 0; i < stagecount; ++i)
        if (stagelist[i].number == n)
            return &stagelist[i];
    return nullptr;
}
