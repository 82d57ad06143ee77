#pragma once
// One weak test of a cascade stage, and a stage's table.

struct Stump {
    int dlevel;  // reads the plane dlevel levels coarser than the window's
    int dy;      // row offset from the mapped window centre
    int dx;      // column offset from the mapped window centre
    int thresh;  // holds when v << 19 > norm * thresh
    int above;   // vote when the test holds
    int below;   // vote when it does not
};

// Rows ordered by (dlevel, dy, dx). For the last stage, cutoff is the value
// at dgate 0; the stage adds dgate to it.
struct StageTable {
    const Stump* rows;
    int nrows;
    int cutoff;
};
