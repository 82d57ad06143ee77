// The batch scorer in AVX-512: each candidate against the rows of a stage
// 32 at a time, the plane values of the rows moved into their lanes from
// whole plane lines.

#include <memory>

#include "stagebatch.h"
#include "stagelayout.h"
#include "stagewalk.h"
#include "x86vectors.h"

#if TOVRINAL_X86_VECTORS

#include <immintrin.h>

namespace {

// What the scorer keeps from batch to batch: the planes of the current
// level, and the offset of each piece's first column from the mapped centre
// on its plane, which depends on the level only through the plane's stride.
struct LayoutScorer {
    const Blobspace* bs;
    const StageLayout* layout;
    int level;  // that the fields below are for; -1 before the first batch
    const short* plane[StageLayout::maxdlevels];
    int stride[StageLayout::maxdlevels];
    const int* map[StageLayout::maxdlevels];
    int offset[StageLayout::maxpieces];
};

void setlevel(LayoutScorer& s, int level)
{
    const StageLayout& l = *s.layout;
    for (int d = 0; d < StageLayout::maxdlevels; ++d) {
        if (((l.dlevels >> d) & 1) == 0)
            continue;
        const int p = level + d;
        s.plane[d] = s.bs->image[p];
        s.stride[d] = static_cast<short>(s.bs->width[p]);
        s.map[d] = s.bs->scalemap[d];
    }
    for (int c = 0; c < l.nchunks; ++c) {
        const int stride = s.stride[l.chunkdlevel[c]];
        for (int j = l.firstpiece[c]; j < l.firstpiece[c + 1]; ++j)
            s.offset[j] = l.pieces[j].dy * stride + l.pieces[j].dx0;
    }
    s.level = level;
}

#define AVX512 __attribute__((target("avx2,avx512f,avx512bw,avx512dq,avx512vl")))

// Per chunk: each piece loads the columns of its plane line that its rows
// read (and those between, nothing else) and permutes them into its lanes;
// the 32 values are widened to 32 bits, shifted left by 19 and compared with
// norm x thresh, and the lanes whose test holds add above - below to the
// sums, which start from the sum of every below vote. Products and sums wrap
// as the scalar arithmetic would.
AVX512 int scoreone(const LayoutScorer& s, int x, int y, int norm)
{
    const StageLayout& l = *s.layout;
    const short* centre[StageLayout::maxdlevels];
    for (int d = 0; d < StageLayout::maxdlevels; ++d)
        if ((l.dlevels >> d) & 1)
            centre[d] = s.plane[d] + (s.map[d][y] * s.stride[d] + s.map[d][x]);
    const __m512i normv = _mm512_set1_epi32(norm);
    __m512i sum = _mm512_setzero_si512();
    for (int c = 0; c < l.nchunks; ++c) {
        __m512i v = _mm512_setzero_si512();
        const short* const at = centre[l.chunkdlevel[c]];
        for (int j = l.firstpiece[c]; j < l.firstpiece[c + 1]; ++j) {
            const LayoutPiece& piece = l.pieces[j];
            const __m512i line = _mm512_maskz_loadu_epi16(_cvtu32_mask32(piece.load), at + s.offset[j]);
            v = _mm512_mask_permutexvar_epi16(v, _cvtu32_mask32(piece.lanes),
                                              _mm512_load_si512(l.columns[j].at), line);
        }
        const StageLayout::Chunk& ch = l.chunks[c];
        const __m512i lo = _mm512_slli_epi32(_mm512_cvtepi16_epi32(_mm512_castsi512_si256(v)), 19);
        const __m512i hi = _mm512_slli_epi32(_mm512_cvtepi16_epi32(_mm512_extracti64x4_epi64(v, 1)), 19);
        const __mmask16 holdlo =
            _mm512_cmpgt_epi32_mask(lo, _mm512_mullo_epi32(normv, _mm512_load_si512(ch.thresh)));
        const __mmask16 holdhi =
            _mm512_cmpgt_epi32_mask(hi, _mm512_mullo_epi32(normv, _mm512_load_si512(ch.thresh + 16)));
        sum = _mm512_mask_add_epi32(sum, holdlo, sum, _mm512_load_si512(ch.gain));
        sum = _mm512_mask_add_epi32(sum, holdhi, sum, _mm512_load_si512(ch.gain + 16));
    }
    const unsigned total = static_cast<unsigned>(l.base) + static_cast<unsigned>(_mm512_reduce_add_epi32(sum));
    return static_cast<int>(total);
}

// The candidates of the batch one by one; the padding lanes copy the first.
void scorebatch(void* state, const WideCandidateBatch& b, int* scores)
{
    LayoutScorer& s = *static_cast<LayoutScorer*>(state);
    if (b.level != s.level)
        setlevel(s, b.level);
    for (int k = 0; k < b.count; ++k)
        scores[k] = scoreone(s, b.x[k], b.y[k], b.norm[k]);
    for (int k = b.count; k < widebatchlanes; ++k)
        scores[k] = scores[0];
}

}  // namespace

void batchscoresavx512(const Blobspace* bs, const StageTable& t, const WideCandidateBatch& b,
                       int* scores)
{
    std::unique_ptr<StageLayout> layout(new StageLayout);
    if (!layout->build(t)) {
        batchscoresscalar(bs, t, b, scores);
        return;
    }
    std::unique_ptr<LayoutScorer> s(new LayoutScorer);
    s->bs = bs;
    s->layout = layout.get();
    s->level = -1;
    scorebatch(s.get(), b, scores);
}

void runstageavx512(Blobspace* bs, DetectionList* list, const StageTable& t, int cutoff)
{
    if (t.nrows < layoutrows) {
        runstagebatched(bs, list, t, cutoff, batchscoresavx2);
        return;
    }
    const StageLayout* layout;
    std::unique_ptr<StageLayout> own;
    if (!listedlayout(t, &layout)) {
        own.reset(new StageLayout);
        if (own->build(t))
            layout = own.get();
    }
    if (layout == nullptr) {
        runstagebatched(bs, list, t, cutoff, batchscoresavx2);
        return;
    }
    LayoutScorer s;
    s.bs = bs;
    s.layout = layout;
    s.level = -1;
    runstagewidebatched(list, cutoff, scorebatch, &s);
}

#else

void batchscoresavx512(const Blobspace* bs, const StageTable& t, const WideCandidateBatch& b,
                       int* scores)
{
    batchscoresscalar(bs, t, b, scores);
}

void runstageavx512(Blobspace* bs, DetectionList* list, const StageTable& t, int cutoff)
{
    runstagescalar(bs, list, t, cutoff);
}

#endif
