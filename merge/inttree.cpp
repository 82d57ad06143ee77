// Interval tree of the merge sweep. Every node access goes through
// Array::operator[], so no reference to a node is kept across another access.

#include "inttree.h"

inttree::inttree(int n) : nnodes(0), root(-1), busy(false)
{
    // Nodes first, results second; if the second allocation fails, the
    // already constructed nodes member frees its storage on the way out.
    nodes.inflate(n);
    results.inflate(n);
}

int inttree::createleaf(int parent, int id, int lo, int hi)
{
    int slot = nnodes;
    inttreenode& w = nodes[slot];
    w.id = id;
    w.lo = lo;
    w.hi = hi;
    w.maxhi = hi;
    w.left = -1;
    w.right = -1;
    w.parent = parent;
    nnodes = slot + 1;
    return slot;
}

bool inttree::isleaf(int slot)
{
    const inttreenode& w = nodes[slot];
    return w.left == -1 && w.right == -1;
}

void inttree::insert(int id, int lo, int hi)
{
    if (root == -1) {
        root = createleaf(-1, id, lo, hi);
        return;
    }
    // Equal keys go right, so an interval with w's lo lands in w's right subtree.
    int w = root;
    for (;;) {
        if (lo >= nodes[w].lo) {
            int next = nodes[w].right;
            if (next == -1) {
                int leaf = createleaf(w, id, lo, hi);
                nodes[w].right = leaf;
                break;
            }
            w = next;
        } else {
            int next = nodes[w].left;
            if (next == -1) {
                int leaf = createleaf(w, id, lo, hi);
                nodes[w].left = leaf;
                break;
            }
            w = next;
        }
    }
    rebuildmaxhi(w);
}

void inttree::rebuildmaxhi(int slot)
{
    // Always walks to the root, even where nothing changes.
    while (slot != -1) {
        int m = nodes[slot].hi;
        int left = nodes[slot].left;
        int right = nodes[slot].right;
        if (left != -1 && nodes[left].maxhi > m)
            m = nodes[left].maxhi;
        if (right != -1 && nodes[right].maxhi > m)
            m = nodes[right].maxhi;
        nodes[slot].maxhi = m;
        slot = nodes[slot].parent;
    }
}

void inttree::removenode(int slot)
{
    // The caller has unlinked the node at slot; the last live node fills the gap.
    int last = nnodes - 1;
    nnodes = last;
    if (last != slot) {
        inttreenode moved = nodes[last];
        nodes[slot] = moved;
        if (moved.left != -1)
            nodes[moved.left].parent = slot;
        if (moved.right != -1)
            nodes[moved.right].parent = slot;
        if (moved.parent != -1) {
            if (nodes[moved.parent].left == last)
                nodes[moved.parent].left = slot;
            else
                nodes[moved.parent].right = slot;
        }
    }
    movedfrom = last;
    movedto = slot;
    if (root == last)
        root = slot;
}

void inttree::remove(int id, int lo)
{
    int v = root;
    while (v != -1) {
        if (nodes[v].lo > lo)
            v = nodes[v].left;
        else if (nodes[v].id == id)
            break;
        else
            v = nodes[v].right;
    }
    if (v == -1)
        return;

    int left = nodes[v].left;
    int right = nodes[v].right;

    if (isleaf(v)) {
        int p = nodes[v].parent;
        if (p == -1) {
            root = -1;
        } else if (nodes[p].left != v) {
            nodes[p].right = -1;
        } else {
            nodes[p].left = -1;
        }
        removenode(v);
        if (p == movedfrom)
            p = movedto;
        rebuildmaxhi(p);
    } else if (left != -1 && right != -1) {
        // Two children: take the in-order successor's interval into v.
        int s = right;
        while (nodes[s].left != -1)
            s = nodes[s].left;
        if (busy)
            return;
        int sid = nodes[s].id;
        int slo = nodes[s].lo;
        int shi = nodes[s].hi;
        busy = true;
        remove(sid, slo);
        busy = false;
        if (movedfrom == v)
            v = movedto;
        nodes[v].id = sid;
        nodes[v].lo = slo;
        nodes[v].hi = shi;
        rebuildmaxhi(v);
    } else {
        int c = left != -1 ? left : right;
        int p = nodes[v].parent;
        if (p == -1) {
            root = c;
        } else if (nodes[p].left != v) {
            nodes[p].right = c;
        } else {
            nodes[p].left = c;
        }
        nodes[c].parent = p;
        removenode(v);
        if (p == movedfrom)
            p = movedto;
        rebuildmaxhi(p);
    }
}

int inttree::query(int qlo, int qhi)
{
    nresults = 0;
    querynode(root, qlo, qhi, true);
    return nresults;
}

void inttree::querynode(int slot, int qlo, int qhi, bool goright)
{
    // Pre-order: node, left subtree (recursively), then right subtree (looping).
    // A right child is entered only with the flag its parent received; the
    // flag handed on says whether the query reaches the parent's lo.
    while (slot != -1) {
        int maxhi = nodes[slot].maxhi;
        if (maxhi <= qlo)
            return;
        int lo = nodes[slot].lo;
        if (qlo < nodes[slot].hi && lo < qhi) {
            int id = nodes[slot].id;
            results[nresults] = id;
            nresults = nresults + 1;
        }
        querynode(nodes[slot].left, qlo, qhi, goright);
        if (!goright)
            return;
        goright = qhi >= lo;
        slot = nodes[slot].right;
    }
}

int inttree::lastintersection(int q)
{
    return results[q];
}
