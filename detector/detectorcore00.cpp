#include "detector.h"
#include "stagelist.h"
#include "stages.h"

void detect(Blobspace* bs, DetectionList* list, int cgate, int dgate)
{
    stage1(bs, list, cgate, nullptr, nullptr, nullptr, nullptr);
    // Every stage runs over the whole surviving chain; the cascade stops at
    // the first stage that leaves nothing, since a stage reads the head of
    // the chain before it looks for its end.
    for (int i = 0; i < stagecount; ++i) {
        if (list->count <= 0)
            return;
        stagelist[i].run(bs, list, dgate);
    }
}
