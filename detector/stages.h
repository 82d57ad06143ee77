/*
 * Declares one run function and one table per cascade stage, 1 to 24. stage1 alone fills the list
 * from the window scan, and each later stage only narrows that same list, so stage n sees just the
 * survivors of the stages before it and the calls must come in order on one Blobspace.
 * stagelist.cpp reaches stages 2 to 24 through wrappers sharing one signature.
 */
#pragma once
// The cascade stages. stage1 scans the pyramid and creates the candidates;
// every later stage unlinks the candidates whose score is not above its cutoff.

#include "../common/detectionlist.h"
#include "../pyramid/blobspace.h"
#include "stump.h"

// cgate is the value from contrastgate; a window is scored only when cgate plus its norm is above
// 2011.
void stage1(Blobspace* bs, DetectionList* list, int cgate, float**, int*, int*, int*);
void stage2(Blobspace* bs, DetectionList* list);
void stage3(Blobspace* bs, DetectionList* list);
void stage4(Blobspace* bs, DetectionList* list);
void stage5(Blobspace* bs, DetectionList* list);
void stage6(Blobspace* bs, DetectionList* list);
void stage7(Blobspace* bs, DetectionList* list);
void stage8(Blobspace* bs, DetectionList* list);
void stage9(Blobspace* bs, DetectionList* list);
void stage10(Blobspace* bs, DetectionList* list);
void stage11(Blobspace* bs, DetectionList* list);
void stage12(Blobspace* bs, DetectionList* list);
void stage13(Blobspace* bs, DetectionList* list);
void stage14(Blobspace* bs, DetectionList* list);
void stage15(Blobspace* bs, DetectionList* list);
void stage16(Blobspace* bs, DetectionList* list);
void stage17(Blobspace* bs, DetectionList* list);
void stage18(Blobspace* bs, DetectionList* list);
void stage19(Blobspace* bs, DetectionList* list);
void stage20(Blobspace* bs, DetectionList* list);
void stage21(Blobspace* bs, DetectionList* list);
void stage22(Blobspace* bs, DetectionList* list);
void stage23(Blobspace* bs, DetectionList* list);
// dgate is the value from decisiongate; this stage keeps a candidate only when its score is above
// dgate plus stage24table's cutoff.
void stage24(Blobspace* bs, DetectionList* list, int dgate);

// Compiled-in tables of the stages (the stage-24 cutoff is the value at dgate 0).
extern const StageTable stage1table;
// stage1table has no stagelist entry, since that list starts at stage 2; each table from here on
// backs the entry with the same number.
extern const StageTable stage2table;
extern const StageTable stage3table;
extern const StageTable stage4table;
extern const StageTable stage5table;
extern const StageTable stage6table;
extern const StageTable stage7table;
extern const StageTable stage8table;
extern const StageTable stage9table;
extern const StageTable stage10table;
extern const StageTable stage11table;
extern const StageTable stage12table;
extern const StageTable stage13table;
extern const StageTable stage14table;
extern const StageTable stage15table;
extern const StageTable stage16table;
extern const StageTable stage17table;
extern const StageTable stage18table;
extern const StageTable stage19table;
extern const StageTable stage20table;
extern const StageTable stage21table;
extern const StageTable stage22table;
extern const StageTable stage23table;
extern const StageTable stage24table;
