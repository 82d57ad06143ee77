#pragma once
// SSE2 operations that SSE2 lacks as single instructions, for the SSE2
// scorers. Include only where TOVRINAL_X86_VECTORS is set.

#include <emmintrin.h>

// The low 32 bits of a x b per lane, which are the signed product whenever
// it fits, from two 32 x 32 -> 64-bit multiplications; aodd holds the lanes
// 1 and 3 of a in the lanes 0 and 2 (a shifted right by 32 bits per 64).
__attribute__((target("sse2"))) inline __m128i mullo(__m128i a, __m128i aodd, __m128i b)
{
    const __m128i even = _mm_mul_epu32(a, b);    // lanes 0, 2 as 64-bit products
    const __m128i odd = _mm_mul_epu32(aodd, b);  // lanes 1, 3
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                              _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}

// Per lane: a where mask is set, b elsewhere.
__attribute__((target("sse2"))) inline __m128i pick(__m128i mask, __m128i a, __m128i b)
{
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}
