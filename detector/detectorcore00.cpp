#include "detector.h"
#include "stages.h"
#include "stagesegments.h"

void detect(Blobspace* bs, DetectionList* list, int cgate, int dgate)
{
    stage1(bs, list, cgate, nullptr, nullptr, nullptr, nullptr);
    // Long chains run the stages piece by piece, which keeps the records and
    // plane rows of a piece in the cache; the list ends as when each stage
    // runs over the whole chain and the cascade stops at the first stage that
    // leaves nothing.
    runstages2to24(bs, list, dgate);
}
