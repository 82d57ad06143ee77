#include "tovrinalfaces.h"

#include "detector/detector.h"
#include "pyramid/blobspace.h"

std::vector<FaceRow> tovrinalfaces(const unsigned char* colmajor, int rows, int cols,
                                   float dthresh)
{
    // One plane row holds one MATLAB column: the pyramid sees the image
    // transposed, and the axes are swapped back in the result.
    Blobspace* bs = new Blobspace(rows, cols, 3, 5, 5, 2);
    Detector* det = new Detector();
    bs->initialize(colmajor, imtype_gray8);
    det->run(bs, 0.0f, dthresh);

    std::vector<FaceRow> out;
    FinalDetectionList& finals = *det->finals;
    for (int i = 0; i < finals.count; ++i) {
        const FinalDetection& f = finals[i];
        if (f.members < 2)
            continue;
        out.push_back({(double)f.y + 1, (double)f.x + 1, 2.0 * f.rx});
    }
    delete bs;
    delete det;
    return out;
}

FaceBox rowbox(const FaceRow& row)
{
    return squarebox(row.x - 1, row.y - 1, row.width);
}
