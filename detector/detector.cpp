#include "detector.h"

#include <memory>

#include "../merge/mergecore.h"
#include "capacity.h"
#include "gates.h"

Detector::Detector()
{
    // The candidate list is held until the final list exists, so that a
    // failed allocation of the latter releases it.
    std::unique_ptr<DetectionList> list(new DetectionList);
    list->capacity = 0;
    list->data = nullptr;
    list->count = 0;
    list->first = -1;
    finals = new FinalDetectionList(1024);
    cands = list.release();
    lastwidth = -1;
    lastheight = -1;
}

Detector::~Detector()
{
    delete[] cands->data;
    delete cands;
    delete finals;
}

void Detector::run(Blobspace* bs, float cthresh, float dthresh)
{
    // The array is sized once per image size; a run on the same size keeps
    // it, with whatever capacity the scan has grown it to.
    if (bs->width[0] != lastwidth || bs->height[0] != lastheight) {
        int estimate = estimatecapacity(bs);
        if (estimate > 0)
            replacecandidates(cands, estimate);
    }
    lastwidth = bs->width[0];
    lastheight = bs->height[0];

    int dgate = decisiongate(dthresh);
    int cgate = contrastgate(cthresh);
    detect(bs, cands, cgate, dgate);

    finals->count = 0;
    if (cands->count != 0)
        merge(cands, finals);
}
