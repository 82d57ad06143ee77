// The batch scorer in SSE2: the eight candidates of a batch as two vectors
// of four lanes. SSE2 has no gather and no 32-bit low multiplication, so the
// plane values are loaded one by one and the products formed from two
// 32 x 32 -> 64-bit multiplications.

#include "stagebatch.h"
#include "x86vectors.h"

#if TOVRINAL_X86_VECTORS

#include "sse2ops.h"

#define SSE2 __attribute__((target("sse2")))

// Every stump adds below, and above - below where the test holds: the same
// sum in 32-bit wrap-around arithmetic, which is exact since no score
// overflows. The plane values of the eight lanes go into the 16-bit lanes of
// one vector; interleaved with zeros they become v << 16 in 32-bit lanes.
SSE2 void batchscoressse2(const Blobspace* bs, const StageTable& t, const CandidateBatch& b,
                          int* scores)
{
    const __m128i normlo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.norm));
    const __m128i normhi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.norm + 4));
    const __m128i normlodd = _mm_srli_epi64(normlo, 32);
    const __m128i normhodd = _mm_srli_epi64(normhi, 32);
    const __m128i zero = _mm_setzero_si128();
    __m128i scorelo = zero;
    __m128i scorehi = zero;
    int below = 0;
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
            __m128i v = zero;
            v = _mm_insert_epi16(v, centre[0][at], 0);
            v = _mm_insert_epi16(v, centre[1][at], 1);
            v = _mm_insert_epi16(v, centre[2][at], 2);
            v = _mm_insert_epi16(v, centre[3][at], 3);
            v = _mm_insert_epi16(v, centre[4][at], 4);
            v = _mm_insert_epi16(v, centre[5][at], 5);
            v = _mm_insert_epi16(v, centre[6][at], 6);
            v = _mm_insert_epi16(v, centre[7][at], 7);
            const __m128i vlo = _mm_slli_epi32(_mm_unpacklo_epi16(zero, v), 3);
            const __m128i vhi = _mm_slli_epi32(_mm_unpackhi_epi16(zero, v), 3);
            const __m128i thresh = _mm_set1_epi32(row->thresh);
            const __m128i holdslo = _mm_cmpgt_epi32(vlo, mullo(normlo, normlodd, thresh));
            const __m128i holdshi = _mm_cmpgt_epi32(vhi, mullo(normhi, normhodd, thresh));
            // Formed in unsigned arithmetic, which wraps as the lanes do.
            const __m128i gain = _mm_set1_epi32(static_cast<int>(
                static_cast<unsigned>(row->above) - static_cast<unsigned>(row->below)));
            scorelo = _mm_add_epi32(scorelo, _mm_and_si128(holdslo, gain));
            scorehi = _mm_add_epi32(scorehi, _mm_and_si128(holdshi, gain));
            below = static_cast<int>(static_cast<unsigned>(below) + static_cast<unsigned>(row->below));
            ++row;
        } while (row < end && row->dlevel == dlevel);
    }
    const __m128i base = _mm_set1_epi32(below);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(scores), _mm_add_epi32(scorelo, base));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(scores + 4), _mm_add_epi32(scorehi, base));
}

#else

void batchscoressse2(const Blobspace* bs, const StageTable& t, const CandidateBatch& b, int* scores)
{
    batchscoresscalar(bs, t, b, scores);
}

#endif
