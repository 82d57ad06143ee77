#include "detector.h"
#include "stages.h"
#include "evaluator/stagesegments.h"

void detect(Blobspace* bs, DetectionList* list, int cgate, int dgate)
{
    stage1(bs, list, cgate, nullptr, nullptr, nullptr, nullptr);
    // The stages run piece by piece over the chain, which keeps the records
    // and plane rows of a piece in the cache; the list ends as when each stage
    // runs over the whole chain and the cascade stops at the first stage that
    // leaves nothing.
    runstagesbysegment(bs, list, dgate, stagesegment);
}
