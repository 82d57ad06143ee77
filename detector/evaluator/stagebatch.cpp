// The batched walk over the candidate chain, and the scalar batch scorer.

#include "stagebatch.h"

#include "stagewalk.h"

namespace {

template <int lanes>
void scorelanes(const Blobspace* bs, const StageTable& t, const CandidateBatchOf<lanes>& b, int* scores)
{
    for (int k = 0; k < lanes; ++k) {
        const Detection d = {static_cast<short>(b.x[k]), static_cast<short>(b.y[k]),
                             static_cast<short>(b.level), b.norm[k], -1};
        scores[k] = stagescore(bs, d, t);
    }
}

}  // namespace

void batchscoresscalar(const Blobspace* bs, const StageTable& t, const CandidateBatch& b,
                       int* scores)
{
    scorelanes(bs, t, b, scores);
}

void batchscoresscalar(const Blobspace* bs, const StageTable& t, const WideCandidateBatch& b,
                       int* scores)
{
    scorelanes(bs, t, b, scores);
}

namespace {

// Candidates read from the chain before any of them is scored: following
// the chain is a series of dependent loads, which run faster on their own
// than between the scoring of batches.
constexpr int chunk = 64;

// The chain runs in increasing index order, so the records to come lie
// ahead of the walk in the record array, which is fetched into the cache
// before the walk gets there: the record fetchahead places ahead while the
// chain is dense (the processor's own prefetching then does the rest), and
// every record up to streamahead places ahead once the records on the chain
// lie sparsegap or more places apart on average, so that the walk does not
// wait for memory at every step.
constexpr int fetchahead = 16;
constexpr int streamahead = 128;
constexpr int sparsegap = 8;

// Records per cache line of 64 bytes.
constexpr int linerecords = sizeof(Detection) < 64 ? static_cast<int>(64 / sizeof(Detection)) : 1;

// Asks for the cache line that holds record i, which must lie inside the
// array.
inline void fetch(const DetectionList& l, int i)
{
#if defined(__GNUC__)
    __builtin_prefetch(&l.data[i]);
#else
    (void)l;
    (void)i;
#endif
}

// The scalar walk unlinks each rejected record at once. Its end result is
// that first and the next of every kept record name the following kept
// record (-1 after the last), and that rejected records keep their own next.
// This walk writes that result directly: link is the field that names the
// next kept record (first, or the next of the last kept one). It gets every
// candidate written into it as the walk passes and moves on to the
// candidate's own next only when the candidate is kept, so a rejected one is
// overwritten by its successor, or by -1 at the end. score(b, out) writes the
// scores of the lanes of batch b to out.
template <int lanes, class Score>
void walkbatched(DetectionList* list, int cutoff, Score score)
{
    DetectionList& l = *list;
    int index[chunk];
    int level[chunk];
    int x[chunk];
    int y[chunk];
    int norm[chunk];
    int scores[chunk + lanes];
    int* link = &l.first;
    int rejected = 0;
    int cur = l.first;
    bool sparse = false;
    int fetched = cur;  // with a sparse chain, records below this one have been asked for
    while (cur >= 0) {
        // Only the next of records already walked ever changes, so reading
        // ahead sees the chain that the record-by-record walk would see.
        int n = 0;
        do {
            if (sparse) {
                const int ahead = cur < l.capacity - streamahead ? cur + streamahead : l.capacity;
                for (fetched = fetched > cur ? fetched : cur; fetched < ahead; fetched += linerecords)
                    fetch(l, fetched);
            } else if (cur < l.capacity - fetchahead) {
                fetch(l, cur + fetchahead);
            }
            const Detection& d = l[cur];
            index[n] = cur;
            level[n] = d.level;
            x[n] = d.x;
            y[n] = d.y;
            norm[n] = d.norm;
            ++n;
            cur = d.next;
        } while (n < chunk && cur >= 0);
        sparse = n > 1 && index[n - 1] - index[0] >= sparsegap * (n - 1);

        // Batches of consecutive candidates of one level.
        for (int i = 0; i < n;) {
            CandidateBatchOf<lanes> b;
            b.level = level[i];
            int m = 0;
            do {
                b.x[m] = x[i + m];
                b.y[m] = y[i + m];
                b.norm[m] = norm[i + m];
                ++m;
            } while (m < lanes && i + m < n && level[i + m] == b.level);
            b.count = m;
            for (int k = m; k < lanes; ++k) {
                b.x[k] = b.x[0];
                b.y[k] = b.y[0];
                b.norm[k] = b.norm[0];
            }
            score(b, scores + i);
            i += m;
        }

        // Without branches: whether a candidate stays is close to a coin toss.
        for (int k = 0; k < n; ++k) {
            const bool keep = scores[k] > cutoff;
            int* const after = &l[index[k]].next;
            *link = index[k];
            link = keep ? after : link;
            rejected += !keep;
        }
    }
    *link = -1;
    l.count -= rejected;
}

}  // namespace

void runstagebatched(Blobspace* bs, DetectionList* list, const StageTable& t, int cutoff,
                     BatchScorer score)
{
    walkbatched<batchlanes>(list, cutoff, [&](const CandidateBatch& b, int* out) { score(bs, t, b, out); });
}

void runstagewidebatched(DetectionList* list, int cutoff, WideBatchScorer score, void* state)
{
    walkbatched<widebatchlanes>(list, cutoff, [&](const WideCandidateBatch& b, int* out) { score(state, b, out); });
}
