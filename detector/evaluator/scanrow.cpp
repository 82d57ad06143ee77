// The scalar scan row and the choice of the evaluator.

#include "scanrow.h"

#include "stagewalk.h"

void scanrowscalar(const short* plane, const int* contrast, int stride, int count,
                   const StageTable& t, int cgate, int* cells)
{
    for (int i = 0; i < count; ++i) {
        const int n = contrast[i];
        // Example: with cgate 11 and contrast 2000 the sum is 2011, which is not above gatebar, so
        // the pixel is marked gatefailed and never scored.
        if (cgate + n <= gatebar) {
            cells[i] = gatefailed;
            continue;
        }
        int score = 0;
        // Every row is read on this one plane at its dy and dx, whatever its dlevel.
        for (int r = 0; r < t.nrows; ++r)
            score += stumpvote(plane + i, stride, n, t.rows[r]);
        cells[i] = score;
    }
}

void scanrow(StageEvaluator e, const short* plane, const int* contrast, int stride, int count,
             const StageTable& t, int cgate, int* cells)
{
    // Runs shorter than one vector are left to the scalar code.
    if (count < 8)
        e = StageEvaluator::scalar;
    switch (e) {
    case StageEvaluator::scalar:
        scanrowscalar(plane, contrast, stride, count, t, cgate, cells);
        return;
    case StageEvaluator::sse2:
        scanrowsse2(plane, contrast, stride, count, t, cgate, cells);
        return;
    case StageEvaluator::avx2:
    // The AVX-512 evaluator scans rows with the AVX2 code, which is why it is supported only where
    // AVX2 is.
    case StageEvaluator::avx512:
        scanrowavx2(plane, contrast, stride, count, t, cgate, cells);
        return;
    }
}
