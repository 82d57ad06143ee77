#include "detector.h"

#include "../merge/mergecore.h"
#include "capacity.h"
#include "gates.h"

Detector::Detector()
{
    cands = new DetectionList;
    cands->capacity = 0;
    cands->data = nullptr;
    cands->count = 0;
    cands->first = -1;
    finals = new FinalDetectionList(1024);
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
