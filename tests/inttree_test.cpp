// Interval tree: slot layouts after removals, hit order, touching intervals,
// and a randomized comparison against a plain list of intervals.

#include "merge/inttree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Mirrors each inserted interval so the random test can compute the expected hits independently of
// the tree.
struct Interval {
    int id, lo, hi;
};

std::vector<int> hits(inttree& t, int qlo, int qhi)
{
    // query returns the hit count; lastintersection(q) gives the q-th id in the tree's own order,
    // which is kept unsorted so tests can check it.
    int m = t.query(qlo, qhi);
    std::vector<int> ids;
    for (int q = 0; q < m; ++q)
        ids.push_back(t.lastintersection(q));
    return ids;
}

void insertall(inttree& t, const std::vector<Interval>& v)
{
    // Inserted in vector order; the tree's shape, and therefore the hit order, depends on that
    // order.
    for (const Interval& iv : v)
        t.insert(iv.id, iv.lo, iv.hi);
}

// Node fields compared one by one; stale slots beyond nnodes are not compared.
std::vector<std::vector<int>> livenodes(inttree& t)
{
    std::vector<std::vector<int>> out;
    for (int s = 0; s < t.nnodes; ++s) {
        const inttreenode& w = t.nodes[s];
        // Field order id, lo, hi, maxhi, left, right, parent; the expected tables below use the
        // same order.
        out.push_back({w.id, w.lo, w.hi, w.maxhi, w.left, w.right, w.parent});
    }
    return out;
}

// Walks the subtree at slot, checking links, key order and maxhi; returns the
// subtree's largest hi and appends its slots to seen (in pre-order).
int checksubtree(inttree& t, int slot, int parent, long long keymin, long long keymax,
                 std::vector<int>& seen)
{
    EXPECT_GE(slot, 0);
    EXPECT_LT(slot, t.nnodes);
    // The size guard stops the walk when links form a cycle, instead of recursing without end.
    if (slot < 0 || slot >= t.nnodes || seen.size() > (size_t)t.nnodes)
        return 0;
    seen.push_back(slot);
    inttreenode w = t.nodes[slot];
    EXPECT_EQ(w.parent, parent) << "slot " << slot;
    EXPECT_GE(w.lo, keymin) << "slot " << slot;
    // keymin is inclusive and keymax exclusive: a left subtree holds lo below its parent's, and a
    // right subtree holds lo at or above it, because equal keys go right.
    EXPECT_LT(w.lo, keymax) << "slot " << slot;
    int m = w.hi;
    if (w.left != -1)
        m = std::max(m, checksubtree(t, w.left, slot, keymin, w.lo, seen));
    if (w.right != -1)
        m = std::max(m, checksubtree(t, w.right, slot, w.lo, keymax, seen));
    // maxhi must equal the largest hi in the subtree, including the node's own hi.
    EXPECT_EQ(w.maxhi, m) << "slot " << slot;
    return m;
}

// Every structural invariant; returns the live slots in pre-order.
std::vector<int> checktree(inttree& t)
{
    std::vector<int> seen;
    EXPECT_GE(t.nnodes, 0);
    if (t.root == -1) {
        EXPECT_EQ(t.nnodes, 0);
        return seen;
    }
    // Bounds of ±2^40 lie outside any int, so the root's lo is unconstrained.
    checksubtree(t, t.root, -1, -(1LL << 40), 1LL << 40, seen);
    // Each live slot is reached exactly once: the live nodes fill 0 .. nnodes - 1.
    std::vector<int> sorted = seen;
    std::sort(sorted.begin(), sorted.end());
    // Removal must keep the slots dense: the sorted reached slots must be exactly 0 to nnodes-1,
    // with none repeated.
    EXPECT_EQ(sorted.size(), (size_t)t.nnodes);
    for (size_t i = 0; i < sorted.size(); ++i)
        EXPECT_EQ(sorted[i], (int)i);
    return seen;
}

TEST(InttreeTest, EmptyTreeFindsNothingAndIgnoresRemove)
{
    inttree t(4);
    EXPECT_EQ(t.root, -1);
    EXPECT_EQ(t.nnodes, 0);
    EXPECT_FALSE(t.busy);
    EXPECT_EQ(t.query(-100, 100), 0);
    t.remove(3, 5);
    EXPECT_EQ(t.root, -1);
    EXPECT_EQ(t.nnodes, 0);
}

TEST(InttreeTest, ConstructorReservesBothArrays)
{
    inttree t(37);
    EXPECT_EQ(t.nodes.capacity, 37);
    EXPECT_EQ(t.results.capacity, 37);
    inttree none(0);
    EXPECT_EQ(none.nodes.capacity, 0);
    // A zero capacity allocates nothing, so the data pointer stays null until an insert grows it.
    EXPECT_EQ(none.nodes.data, nullptr);
    EXPECT_EQ(none.results.capacity, 0);
}

TEST(InttreeTest, OpenIntervalsMissTouchingQueries)
{
    inttree t(1);
    t.insert(7, 3, 9);
    ASSERT_EQ(t.nnodes, 1);
    EXPECT_EQ(t.root, 0);
    EXPECT_EQ(t.nodes[0].maxhi, 9);

    struct Case {
        int qlo, qhi;
        std::vector<int> ids;
    };
    // Hits follow qlo < hi && lo < qhi. (9,12) misses (3,9) because 9 < 9 fails, and (0,3) misses
    // because 3 < 3 fails. (3,9) and (4,5) hit.
    const Case cases[] = {
        {9, 12, {}},  {0, 3, {}},  {8, 10, {7}}, {2, 4, {7}},
        {3, 9, {7}},  {4, 5, {7}}, {-5, 50, {7}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hits(t, c.qlo, c.qhi), c.ids) << "query " << c.qlo << ", " << c.qhi;

    inttree two(2);
    insertall(two, {{0, 10, 20}, {1, 20, 30}});
    // An empty query (20,20) hits neither interval: 20 < 20 fails for both.
    EXPECT_EQ(hits(two, 20, 20), std::vector<int>{});
    EXPECT_EQ(hits(two, 19, 21), (std::vector<int>{0, 1}));
}

TEST(InttreeTest, HitsFollowInsertionShape)
{
    inttree a(3);
    insertall(a, {{0, 10, 20}, {1, 5, 30}, {2, 10, 12}});
    // In a, id 1 (lo 5) goes left of root id 0, and id 2 (lo 10, equal to the root's) goes right.
    // In b, id 0 and id 2 both go right of id 1. Hits come out in pre-order.
    EXPECT_EQ(hits(a, 11, 13), (std::vector<int>{0, 1, 2}));

    inttree b(3);
    insertall(b, {{1, 5, 30}, {0, 10, 20}, {2, 10, 12}});
    EXPECT_EQ(hits(b, 11, 13), (std::vector<int>{1, 0, 2}));
}

TEST(InttreeTest, EqualKeyGoesRightAndTwoChildRemovalTakesSuccessor)
{
    inttree t(4);
    insertall(t, {{0, 10, 20}, {1, 5, 30}, {2, 10, 12}, {3, 15, 16}});
    EXPECT_EQ(t.root, 0);
    // Root id 0 has id 1 (lo 5) on the left and id 2 (equal lo 10) on the right, with id 3 (lo 15)
    // right of id 2. The root's maxhi of 30 comes from id 1.
    EXPECT_EQ(livenodes(t), (std::vector<std::vector<int>>{
                                {0, 10, 20, 30, 1, 2, -1},
                                {1, 5, 30, 30, -1, -1, 0},
                                {2, 10, 12, 16, -1, 3, 0},
                                {3, 15, 16, 16, -1, -1, 2},
                            }));
    EXPECT_EQ(hits(t, 11, 13), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(hits(t, 0, 100), (std::vector<int>{0, 1, 2, 3}));

    // Successor id 2 is deleted (id 3 moves from slot 3 to 2), then its
    // values overwrite the root.
    t.remove(0, 10);
    EXPECT_EQ(t.nnodes, 3);
    EXPECT_EQ(t.root, 0);
    // movedfrom and movedto record the last-slot node moved into the freed slot: slot 3 into slot
    // 2.
    EXPECT_EQ(t.movedfrom, 3);
    EXPECT_EQ(t.movedto, 2);
    EXPECT_FALSE(t.busy);
    EXPECT_EQ(livenodes(t), (std::vector<std::vector<int>>{
                                {2, 10, 12, 30, 1, 2, -1},
                                {1, 5, 30, 30, -1, -1, 0},
                                {3, 15, 16, 16, -1, -1, 0},
                            }));
    // The root slot now holds id 2, so pre-order gives 2, 1, 3.
    EXPECT_EQ(hits(t, 0, 100), (std::vector<int>{2, 1, 3}));
    checktree(t);
}

TEST(InttreeTest, RemovalWhoseParentIsTheMovedNode)
{
    inttree t(3);
    insertall(t, {{0, 45, 55}, {1, 10, 20}, {2, 5, 35}});
    // Ids 1 and 2 form a left chain under id 0, so removing id 0 promotes its single child.
    t.remove(0, 45);  // one child: id 1 becomes root, id 2 moves to slot 0
    EXPECT_EQ(t.root, 1);
    EXPECT_EQ(t.nnodes, 2);
    EXPECT_EQ(t.nodes[0].id, 2);
    EXPECT_EQ(t.nodes[1].left, 0);
    EXPECT_EQ(t.nodes[1].maxhi, 35);
    checktree(t);

    // Id 2 sits in slot 0 and its parent, id 1, in the last slot; removing id 2 moves id 1 into
    // slot 0 and makes it the root.
    t.remove(2, 5);  // leaf whose parent sits in the last slot
    EXPECT_EQ(t.root, 0);
    EXPECT_EQ(t.nnodes, 1);
    EXPECT_EQ(livenodes(t), (std::vector<std::vector<int>>{{1, 10, 20, 20, -1, -1, -1}}));
}

TEST(InttreeTest, TwoChildRemovalOfNodeInLastSlot)
{
    inttree t(6);
    insertall(t, {{0, 50, 55}, {1, 10, 95}, {2, 90, 92}, {3, 30, 33}, {4, 20, 21}, {5, 40, 41}});
    // The two removals leave a tree in which id 3 has two children, so removing it exercises the
    // successor path.
    t.remove(2, 90);
    t.remove(1, 10);
    checktree(t);
    t.remove(3, 30);  // deletes successor id 5, which moves id 3 into slot 2
    EXPECT_EQ(t.nnodes, 3);
    EXPECT_EQ(t.root, 0);
    EXPECT_EQ(livenodes(t), (std::vector<std::vector<int>>{
                                {0, 50, 55, 55, 2, -1, -1},
                                {4, 20, 21, 21, -1, -1, 2},
                                {5, 40, 41, 41, 1, -1, 0},
                            }));
    checktree(t);
}

TEST(InttreeTest, RemovingAbsentIdChangesNothing)
{
    inttree t(8);
    insertall(t, {{0, 10, 20}, {1, 5, 30}, {2, 10, 12}, {3, 15, 16}, {4, 1, 2}});
    // This removal leaves movedfrom and movedto set, so the checks below can show that a failed
    // removal leaves them as they were.
    t.remove(4, 1);  // sets movedfrom and movedto
    const auto before = livenodes(t);
    const int root = t.root, nnodes = t.nnodes, from = t.movedfrom, to = t.movedto;

    // Each pair misses a live node: the id is unknown, the id was already removed (4), or the id
    // exists with a different lo (3 with 5).
    const Interval absent[] = {{9, 10, 0}, {4, 1, 0}, {9, -100, 0}, {9, 1000, 0}, {3, 5, 0}};
    for (const Interval& a : absent) {
        t.remove(a.id, a.lo);
        EXPECT_EQ(livenodes(t), before) << "remove " << a.id << ", " << a.lo;
        EXPECT_EQ(t.root, root);
        EXPECT_EQ(t.nnodes, nnodes);
        EXPECT_EQ(t.movedfrom, from);
        EXPECT_EQ(t.movedto, to);
        EXPECT_FALSE(t.busy);
    }
}

TEST(InttreeTest, BusyBlocksOnlyTwoChildRemoval)
{
    inttree t(4);
    insertall(t, {{0, 10, 20}, {1, 5, 30}, {2, 10, 12}, {3, 15, 16}});
    const auto before = livenodes(t);
    // busy marks a successor deletion in progress; while it is set, only a two-child removal is
    // refused.
    t.busy = true;
    t.remove(0, 10);  // two children: refused while a successor deletion runs
    EXPECT_EQ(livenodes(t), before);
    EXPECT_EQ(t.nnodes, 4);
    t.remove(3, 15);  // a leaf still goes
    EXPECT_EQ(t.nnodes, 3);
    // The leaf removal does not clear busy; only the remove that set it would.
    EXPECT_TRUE(t.busy);
    checktree(t);
}

TEST(InttreeTest, ZeroCapacityTreeGrowsOnDemand)
{
    inttree t(0);
    for (int i = 0; i < 5; ++i)
        t.insert(i, i, 10 + i);
    // Inserts past capacity grow the node array, and queries grow the results array, so both reach
    // at least five.
    EXPECT_GE(t.nodes.capacity, 5);
    EXPECT_EQ(hits(t, 0, 100), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_GE(t.results.capacity, 5);
    checktree(t);
}

// Full pre-order walk of the tree, keeping the nodes that overlap the query.
void preorderhits(inttree& t, int slot, int qlo, int qhi, std::vector<int>& out)
{
    if (slot == -1)
        return;
    inttreenode w = t.nodes[slot];
    // The same open-overlap test as the tree uses; the node is visited first, then the left child,
    // then the right, giving the expected hit order.
    if (qlo < w.hi && w.lo < qhi)
        out.push_back(w.id);
    preorderhits(t, w.left, qlo, qhi, out);
    preorderhits(t, w.right, qlo, qhi, out);
}

TEST(InttreeTest, RandomOperationsMatchPlainList)
{
    // A fixed seed makes every sequence reproducible, so a failure message naming the sequence and
    // operation can be replayed.
    std::mt19937 rng(20240611u);
    auto uniform = [&rng](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    // Cycling capacities from 0 to 64 covers both growth on demand and trees that never grow.
    const int capacities[] = {0, 1, 8, 64};

    for (int seq = 0; seq < 300; ++seq) {
        inttree t(capacities[seq % 4]);
        std::vector<Interval> stored;
        int nextid = 0;
        const int ops = uniform(1, 250);
        for (int op = 0; op < ops; ++op) {
            // Kinds 0–3 insert, 4–6 remove a stored interval, 7 removes an absent one, and 8–9
            // query. An empty tree always inserts.
            const int kind = uniform(0, 9);
            if (kind < 4 || stored.empty()) {
                // Narrow key range: repeated lo values and touching ends are common.
                int lo = uniform(0, 40);
                // hi ranges from lo-2 to lo+20, and lo is limited to 0–40, so equal keys and
                // touching ends occur often.
                int hi = lo + uniform(-2, 20);
                t.insert(nextid, lo, hi);
                stored.push_back({nextid, lo, hi});
                ++nextid;
            } else if (kind < 7) {
                size_t k = (size_t)uniform(0, (int)stored.size() - 1);
                t.remove(stored[k].id, stored[k].lo);
                stored.erase(stored.begin() + (long)k);
            } else if (kind < 8) {
                const auto before = livenodes(t);
                // Ids at or above nextid were never inserted, so this removal must leave every
                // slot unchanged.
                t.remove(nextid + 5, uniform(-5, 50));
                ASSERT_EQ(livenodes(t), before);
            } else {
                int qlo = uniform(-5, 60);
                int qhi = qlo + uniform(-3, 25);
                std::vector<int> got = hits(t, qlo, qhi);
                std::vector<int> order;
                preorderhits(t, t.root, qlo, qhi, order);
                // Order is checked against the pre-order walk before sorting, since sorting would
                // hide an order fault.
                ASSERT_EQ(got, order) << "hits not in pre-order, sequence " << seq;
                std::vector<int> expected;
                for (const Interval& iv : stored)
                    if (qlo < iv.hi && iv.lo < qhi)
                        expected.push_back(iv.id);
                // stored is always in ascending id order, because ids only increase and erase
                // keeps order, so a sorted got can be compared directly.
                std::sort(got.begin(), got.end());
                ASSERT_EQ(got, expected) << "sequence " << seq << " query " << qlo << ", " << qhi;
            }

            ASSERT_EQ(t.nnodes, (int)stored.size());
            ASSERT_FALSE(t.busy);
            std::vector<int> slots = checktree(t);
            // Stops at the first operation that breaks an invariant, since every later state would
            // be built on a broken tree.
            ASSERT_FALSE(::testing::Test::HasFailure()) << "sequence " << seq << " op " << op;
            std::vector<int> ids;
            for (int s : slots)
                ids.push_back(t.nodes[s].id);
            std::sort(ids.begin(), ids.end());
            std::vector<int> want;
            for (const Interval& iv : stored)
                want.push_back(iv.id);
            // Compares the live ids with the list, so a node lost or duplicated while slots move
            // is caught.
            ASSERT_EQ(ids, want);
        }

        // Draining in random order leaves an empty tree.
        std::shuffle(stored.begin(), stored.end(), rng);
        for (const Interval& iv : stored) {
            // Each removal in the drain is checked, so a fault shows up at the removal that caused
            // it, not only at the end.
            t.remove(iv.id, iv.lo);
            checktree(t);
        }
        ASSERT_EQ(t.nnodes, 0);
        ASSERT_EQ(t.root, -1);
        ASSERT_EQ(t.query(-1000, 1000), 0);
    }
}

}  // namespace
