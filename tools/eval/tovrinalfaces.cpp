#include "tovrinalfaces.h"

#include <memory>

#include "detectionparts.h"
#include "detector/detector.h"
#include "gateway/resultmatrix.h"

std::vector<FaceRow> tovrinalfaces(const unsigned char* colmajor, int rows, int cols,
                                   float dthresh)
{
    // One plane row holds one MATLAB column: the pyramid sees the image
    // transposed, and the result matrix swaps the axes back.
    std::unique_ptr<Blobspace> bs = buildpyramid(colmajor, rows, cols);
    std::unique_ptr<Detector> det(new Detector());
    det->run(bs.get(), 0.0f, dthresh);
    return resultrows(*det->finals);
}

std::vector<FaceRow> resultrows(FinalDetectionList& finals)
{
    const int n = reportedcount(&finals);
    std::vector<double> matrix(static_cast<size_t>(n) * 3);  // column by column, as MATLAB stores it
    writeresult(&finals, n, matrix.data());
    std::vector<FaceRow> out(n);
    for (int i = 0; i < n; ++i)
        out[i] = {matrix[i], matrix[n + i], matrix[2 * n + i]};
    return out;
}
