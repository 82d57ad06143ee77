// The scan row in SSE2: eight neighbouring coarse pixels as two vectors of
// four; their plane values lie next to each other, so every stump is one
// load. The products are formed as in the SSE2 batch scorer.

#include "scanrow.h"
#include "x86vectors.h"

#if TOVRINAL_X86_VECTORS

#include "sse2ops.h"

#define SSE2 __attribute__((target("sse2")))

namespace {

SSE2 inline void eightcells(const short* plane, const int* contrast, int stride, const StageTable& t,
                            __m128i cgate, int* cells)
{
    const __m128i normlo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(contrast));
    const __m128i normhi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(contrast + 4));
    const __m128i normlodd = _mm_srli_epi64(normlo, 32);
    const __m128i normhodd = _mm_srli_epi64(normhi, 32);
    const __m128i zero = _mm_setzero_si128();
    __m128i scorelo = zero;
    __m128i scorehi = zero;
    int below = 0;
    for (const Stump* row = t.rows; row < t.rows + t.nrows; ++row) {
        const short* at = plane + (row->dy * stride + row->dx);
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        // Interleaved with zeros the 16-bit values become v << 16.
        const __m128i vlo = _mm_slli_epi32(_mm_unpacklo_epi16(zero, v), 3);
        const __m128i vhi = _mm_slli_epi32(_mm_unpackhi_epi16(zero, v), 3);
        const __m128i thresh = _mm_set1_epi32(row->thresh);
        const __m128i gain = _mm_set1_epi32(static_cast<int>(
            static_cast<unsigned>(row->above) - static_cast<unsigned>(row->below)));
        scorelo = _mm_add_epi32(scorelo, _mm_and_si128(_mm_cmpgt_epi32(vlo, mullo(normlo, normlodd, thresh)), gain));
        scorehi = _mm_add_epi32(scorehi, _mm_and_si128(_mm_cmpgt_epi32(vhi, mullo(normhi, normhodd, thresh)), gain));
        below = static_cast<int>(static_cast<unsigned>(below) + static_cast<unsigned>(row->below));
    }
    const __m128i base = _mm_set1_epi32(below);
    const __m128i bar = _mm_set1_epi32(gatebar);
    const __m128i failed = _mm_set1_epi32(gatefailed);
    const __m128i passlo = _mm_cmpgt_epi32(_mm_add_epi32(cgate, normlo), bar);
    const __m128i passhi = _mm_cmpgt_epi32(_mm_add_epi32(cgate, normhi), bar);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cells), pick(passlo, _mm_add_epi32(scorelo, base), failed));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + 4), pick(passhi, _mm_add_epi32(scorehi, base), failed));
}

}  // namespace

// The last eight pixels are done as one more pair of vectors, which overlaps
// the one before it and writes the same values again.
SSE2 void scanrowsse2(const short* plane, const int* contrast, int stride, int count,
                      const StageTable& t, int cgate, int* cells)
{
    const __m128i gate = _mm_set1_epi32(cgate);
    int i = 0;
    for (; i + 8 <= count; i += 8)
        eightcells(plane + i, contrast + i, stride, t, gate, cells + i);
    if (i < count)
        eightcells(plane + count - 8, contrast + count - 8, stride, t, gate, cells + count - 8);
}

#else

void scanrowsse2(const short* plane, const int* contrast, int stride, int count,
                 const StageTable& t, int cgate, int* cells)
{
    scanrowscalar(plane, contrast, stride, count, t, cgate, cells);
}

#endif
