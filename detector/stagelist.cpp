// The stages from 2 on that the cascade runs, in order.

#include "stagelist.h"

// Every entry runs through one signature; only the last stage uses dgate.
static void runstage2(Blobspace* bs, DetectionList* list, int) { stage2(bs, list); }
// Stages 3 to 23 get the same wrapper as stage 2: the int slot receives dgate from the caller and
// is dropped unread.
static void runstage3(Blobspace* bs, DetectionList* list, int) { stage3(bs, list); }
static void runstage4(Blobspace* bs, DetectionList* list, int) { stage4(bs, list); }
static void runstage5(Blobspace* bs, DetectionList* list, int) { stage5(bs, list); }
static void runstage6(Blobspace* bs, DetectionList* list, int) { stage6(bs, list); }
static void runstage7(Blobspace* bs, DetectionList* list, int) { stage7(bs, list); }
static void runstage8(Blobspace* bs, DetectionList* list, int) { stage8(bs, list); }
static void runstage9(Blobspace* bs, DetectionList* list, int) { stage9(bs, list); }
static void runstage10(Blobspace* bs, DetectionList* list, int) { stage10(bs, list); }
static void runstage11(Blobspace* bs, DetectionList* list, int) { stage11(bs, list); }
static void runstage12(Blobspace* bs, DetectionList* list, int) { stage12(bs, list); }
static void runstage13(Blobspace* bs, DetectionList* list, int) { stage13(bs, list); }
static void runstage14(Blobspace* bs, DetectionList* list, int) { stage14(bs, list); }
static void runstage15(Blobspace* bs, DetectionList* list, int) { stage15(bs, list); }
static void runstage16(Blobspace* bs, DetectionList* list, int) { stage16(bs, list); }
static void runstage17(Blobspace* bs, DetectionList* list, int) { stage17(bs, list); }
static void runstage18(Blobspace* bs, DetectionList* list, int) { stage18(bs, list); }
static void runstage19(Blobspace* bs, DetectionList* list, int) { stage19(bs, list); }
static void runstage20(Blobspace* bs, DetectionList* list, int) { stage20(bs, list); }
static void runstage21(Blobspace* bs, DetectionList* list, int) { stage21(bs, list); }
static void runstage22(Blobspace* bs, DetectionList* list, int) { stage22(bs, list); }
static void runstage23(Blobspace* bs, DetectionList* list, int) { stage23(bs, list); }
// Only this wrapper hands dgate on, because stage 24's cutoff is its table's value plus dgate.
static void runstage24(Blobspace* bs, DetectionList* list, int dgate) { stage24(bs, list, dgate); }

// Each entry pairs a stage number with the table and wrapper of that same number, 2 to 24 without
// gaps; listedcutoff reads the table, so a mismatched row would report one stage's cutoff for
// another stage's run.
const StageEntry stagelist[] = {
    {2, &stage2table, runstage2},
    {3, &stage3table, runstage3},
    {4, &stage4table, runstage4},
    {5, &stage5table, runstage5},
    {6, &stage6table, runstage6},
    {7, &stage7table, runstage7},
    {8, &stage8table, runstage8},
    {9, &stage9table, runstage9},
    {10, &stage10table, runstage10},
    {11, &stage11table, runstage11},
    {12, &stage12table, runstage12},
    {13, &stage13table, runstage13},
    {14, &stage14table, runstage14},
    {15, &stage15table, runstage15},
    {16, &stage16table, runstage16},
    {17, &stage17table, runstage17},
    {18, &stage18table, runstage18},
    {19, &stage19table, runstage19},
    {20, &stage20table, runstage20},
    {21, &stage21table, runstage21},
    {22, &stage22table, runstage22},
    {23, &stage23table, runstage23},
    {24, &stage24table, runstage24},
};

// Taken from the initializer, so it follows entries added or removed here; with every stage listed
// it is 23.
const int stagecount = sizeof(stagelist) / sizeof(stagelist[0]);

const StageEntry* findstage(int n)
{
    // Linear search by number; since the entries run 2, 3, 4 ..., stage n is found at index n - 2,
    // for example stage 5 at index 3.
    for (int i = 0; i < stagecount; ++i)
        if (stagelist[i].number == n)
            return &stagelist[i];
    // Also the result for 1, which has no entry because stage 1 creates candidates rather than
    // filtering them, and for numbers past 24.
    return nullptr;
}

int listedcutoff(const StageEntry& s, int dgate)
{
    // For example, dthresh 6 gives dgate (6 - 7) x -100000 = 100000, and with a table value of
    // -727941 the stage-24 cutoff is -627941; decisiongate keeps dgate at or above INT_MIN +
    // 727941, so this sum cannot overflow.
    return s.number == 24 ? dgate + s.table->cutoff : s.table->cutoff;
}
