// The stage list run piece by piece over the candidate chain.

#include "stagesegments.h"

#include "../stagelist.h"

namespace {

// The last record of the piece's chain after a stage, when tail was its last
// record before. Following the chain costs a dependent load per record. In a
// dense piece a scan back from tail is cheaper while the chain is not much
// sparser than the records: every record of the piece below tail that is
// still on the chain, or was unlinked by this or an earlier stage, links to a
// record up to tail (a chain never ends before its last record, and the
// piece's earlier tails lie beyond tail), so the first record with next -1
// found going down is the new last one, and when there is none, tail was kept.
inline int lastonchain(DetectionList& l, const DetectionList& piece, int tail, bool dense)
{
    if (dense && tail - piece.first <= 8 * piece.count) {
        for (int i = tail - 1; i >= piece.first; --i)
            if (l[i].next < 0)
                return i;
        return tail;
    }
    int last = piece.first;
    while (l[last].next >= 0)
        last = l[last].next;
    return last;
}

}  // namespace

// A piece is cut from the chain by ending it at its last record; each stage
// then walks the piece as a chain of its own (a list that shares the record
// array). Links inside a piece come out as the whole-chain walk leaves them.
// Only the records that end a piece at some depth of the cascade need more:
//  - the tail of a piece after stage s, when a later stage unlinks it, must
//    keep as next the first record of a later piece that was on the chain
//    after stage s;
//  - the tail of a piece's survivors must name the first survivor of a later
//    piece.
// waiting[s] holds the one record (or -1) whose next is to become the first
// record after stage s of the pieces still to come (s = 0: the chain that
// the stages start from; s = stagecount: the survivors). There is at most one:
// a piece only adds its tail after stage s when it has records after stage s,
// and then its head has already served the record that waited before. A
// record still waiting at the end keeps -1, which is then right.
void runstagesbysegment(Blobspace* bs, DetectionList* list, int dgate, int segment)
{
    DetectionList& l = *list;
    if (l.count <= 0)
        return;
    int waiting[stagecount + 1];
    for (int s = 0; s <= stagecount; ++s)
        waiting[s] = -1;
    int first = -1;
    int survivors = 0;
    int cur = l.first;
    while (cur >= 0) {
        // The chain of the scan links each record to the one after it in the
        // array; such a run is measured without following the links one by
        // one. dense: the piece is a run of consecutive records.
        const int head = cur;
        int tail = cur;
        int n = 1;
        while (n < segment && l[tail].next == tail + 1) {
            ++tail;
            ++n;
        }
        bool dense = true;
        while (n < segment && l[tail].next >= 0) {
            tail = l[tail].next;
            ++n;
            dense = false;
        }
        cur = l[tail].next;
        l[tail].next = -1;
        if (waiting[0] >= 0)
            l[waiting[0]].next = head;
        waiting[0] = -1;

        DetectionList piece = {l.capacity, l.data, n, head};
        for (int s = 0; s < stagecount; ++s) {
            stagelist[s].run(bs, &piece, dgate);
            if (piece.count <= 0) {
                waiting[s] = tail;
                break;
            }
            const int last = lastonchain(l, piece, tail, dense);
            if (last != tail)
                waiting[s] = tail;
            tail = last;
            if (waiting[s + 1] >= 0)
                l[waiting[s + 1]].next = piece.first;
            waiting[s + 1] = -1;
        }
        if (piece.count > 0) {
            waiting[stagecount] = tail;
            if (first < 0)
                first = piece.first;
            survivors += piece.count;
        }
    }
    l.first = first;
    l.count = survivors;
}
