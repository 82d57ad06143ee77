// The batch scorer in AVX2: the eight candidates of a batch in the eight
// 32-bit lanes of one vector.

#include "stagebatch.h"
#include "x86vectors.h"

#if TOVRINAL_X86_VECTORS

#include <immintrin.h>

// Per dlevel group the centres of the eight lanes on the group's plane (in
// the common case of one row of windows from one row of the plane); per
// stump the eight plane values, inserted one by one into a vector of 16-bit
// lanes (on some CPUs this is faster than a gather), widened to 32 bits and
// shifted left by 19, compared with norm x thresh, and the vote picked by
// the comparison mask. The products and the sum wrap in the lanes exactly
// as the scalar arithmetic would, which never overflows.
__attribute__((target("avx2"))) void batchscoresavx2(const Blobspace* bs, const StageTable& t,
                                                      const CandidateBatch& b, int* scores)
{
    const __m256i norm = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b.norm));
    __m256i score = _mm256_setzero_si256();
    const Stump* row = t.rows;
    const Stump* const end = t.rows + t.nrows;
    bool oneline = true;  // all lanes on one row of windows
    for (int k = 1; k < batchlanes; ++k)
        oneline = oneline && b.y[k] == b.y[0];
    while (row < end) {
        const int dlevel = row->dlevel;
        const int p = b.level + dlevel;
        const int stride = static_cast<short>(bs->width[p]);
        const int* map = bs->scalemap[dlevel];
        const short* centre[batchlanes];
        if (oneline) {
            const short* line = bs->image[p] + map[b.y[0]] * stride;
            for (int k = 0; k < batchlanes; ++k)
                centre[k] = line + map[b.x[k]];
        } else {
            for (int k = 0; k < batchlanes; ++k)
                centre[k] = bs->image[p] + (map[b.y[k]] * stride + map[b.x[k]]);
        }
        do {
            const int at = row->dy * stride + row->dx;
            __m128i v = _mm_cvtsi32_si128(static_cast<unsigned short>(centre[0][at]));
            v = _mm_insert_epi16(v, centre[1][at], 1);
            v = _mm_insert_epi16(v, centre[2][at], 2);
            v = _mm_insert_epi16(v, centre[3][at], 3);
            v = _mm_insert_epi16(v, centre[4][at], 4);
            v = _mm_insert_epi16(v, centre[5][at], 5);
            v = _mm_insert_epi16(v, centre[6][at], 6);
            v = _mm_insert_epi16(v, centre[7][at], 7);
            const __m256i v19 = _mm256_slli_epi32(_mm256_cvtepi16_epi32(v), 19);
            const __m256i bar = _mm256_mullo_epi32(norm, _mm256_set1_epi32(row->thresh));
            const __m256i holds = _mm256_cmpgt_epi32(v19, bar);
            const __m256i vote = _mm256_blendv_epi8(_mm256_set1_epi32(row->below),
                                                    _mm256_set1_epi32(row->above), holds);
            score = _mm256_add_epi32(score, vote);
            ++row;
        } while (row < end && row->dlevel == dlevel);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(scores), score);
}

#else

void batchscoresavx2(const Blobspace* bs, const StageTable& t, const CandidateBatch& b, int* scores)
{
    batchscoresscalar(bs, t, b, scores);
}

#endif
