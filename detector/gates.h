#pragma once
// The two fixed-point gates of a detection run.

// Contrast gate of the window scan: (cthresh - 0.5) x 1000 in double precision,
// truncated. A window is scored only when cgate + norm > 2011, so cgate is
// kept at or below INT_MAX - 16319 (the largest contrast); NaN counts as 0.
int contrastgate(float cthresh);

// Decision gate of the last stage: (dthresh - 7) x (-100000) in single
// precision, truncated. Its cutoff is dgate - 727941, so dgate is kept within
// INT_MIN + 727941 .. INT_MAX, which leaves dthresh values of about -21467.8
// to 21474.5 untouched; NaN counts as 0.
int decisiongate(float dthresh);
