#pragma once
// Interval index over the vertical extents of the boxes open during the merge
// sweep: an unbalanced binary search tree keyed by the lower end, each node
// carrying the largest upper end of its subtree. Nodes live densely in one
// array and refer to one another by slot, -1 meaning none.

#include "../common/array.h"

struct inttreenode {
    int id;     // caller's identifier of the interval
    int lo;     // lower end, the search key
    int hi;     // upper end
    int maxhi;  // largest hi in the subtree rooted here
    int left;   // slot of the left child, -1 when none
    int right;  // slot of the right child, -1 when none
    int parent; // slot of the parent, -1 for the root
};

class inttree {
public:
    Array<inttreenode> nodes; // live nodes in slots 0 .. nnodes - 1
    Array<int> results;       // ids found by the last query, in the order found
    int nnodes;
    int nresults;
    int root;       // slot of the root, -1 when empty
    bool busy;      // set while remove deletes an in-order successor
    int movedfrom;  // slot emptied by the last node removal
    int movedto;    // slot the node from movedfrom was moved into

    // Empty tree with n node slots and n result slots reserved.
    explicit inttree(int n);
    inttree(const inttree&) = delete;
    inttree& operator=(const inttree&) = delete;

    void insert(int id, int lo, int hi);
    // Deletes the interval stored under id; lo is the value given to insert.
    void remove(int id, int lo);
    // Collects, in pre-order, every stored interval with qlo < hi and lo < qhi;
    // returns their number.
    int query(int qlo, int qhi);
    // The q-th hit of the last query.
    int lastintersection(int q);

    int createleaf(int parent, int id, int lo, int hi);
    bool isleaf(int slot);
    void removenode(int slot);
    void rebuildmaxhi(int slot);
    void querynode(int slot, int qlo, int qhi, bool goright);
};
