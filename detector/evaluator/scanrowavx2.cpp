// The scan row in AVX2: eight neighbouring coarse pixels per vector; their
// plane values lie next to each other, so every stump is one load.

#include "scanrow.h"
#include "x86vectors.h"

#if TOVRINAL_X86_VECTORS

#include <immintrin.h>

#define AVX2 __attribute__((target("avx2")))

namespace {

AVX2 inline void eightcells(const short* plane, const int* contrast, int stride, const StageTable& t,
                            __m256i cgate, int* cells)
{
    const __m256i norm = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(contrast));
    const __m256i pass = _mm256_cmpgt_epi32(_mm256_add_epi32(cgate, norm), _mm256_set1_epi32(gatebar));
    __m256i score = _mm256_setzero_si256();
    for (const Stump* row = t.rows; row < t.rows + t.nrows; ++row) {
        const short* at = plane + (row->dy * stride + row->dx);
        const __m256i v = _mm256_cvtepi16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
        const __m256i holds = _mm256_cmpgt_epi32(_mm256_slli_epi32(v, 19),
                                                 _mm256_mullo_epi32(norm, _mm256_set1_epi32(row->thresh)));
        score = _mm256_add_epi32(score, _mm256_blendv_epi8(_mm256_set1_epi32(row->below),
                                                           _mm256_set1_epi32(row->above), holds));
    }
    const __m256i cell = _mm256_blendv_epi8(_mm256_set1_epi32(gatefailed), score, pass);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(cells), cell);
}

}  // namespace

// The last eight pixels are done as one more vector, which overlaps the one
// before it and writes the same values again.
AVX2 void scanrowavx2(const short* plane, const int* contrast, int stride, int count,
                      const StageTable& t, int cgate, int* cells)
{
    const __m256i gate = _mm256_set1_epi32(cgate);
    int i = 0;
    for (; i + 8 <= count; i += 8)
        eightcells(plane + i, contrast + i, stride, t, gate, cells + i);
    if (i < count)
        eightcells(plane + count - 8, contrast + count - 8, stride, t, gate, cells + count - 8);
}

#else

void scanrowavx2(const short* plane, const int* contrast, int stride, int count,
                 const StageTable& t, int cgate, int* cells)
{
    scanrowscalar(plane, contrast, stride, count, t, cgate, cells);
}

#endif
