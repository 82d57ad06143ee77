#pragma once
// Confidence-rated (real) AdaBoost over two-bin stumps, inside a stage's shape.
// Each round takes the admissible (position, thresh) that minimises
// Z = sum over the two bins of 2 sqrt(W+ W-) and gives each bin the vote
// round(65536 x 0.5 ln((W+ + e) / (W- + e))), clamped to +-131072 and to the
// stage's ranges. Both classes are brought back to equal total weight after
// every round, so the two votes of a stump have opposite signs.
//
// A window's weight follows its margin m = +-score / 65536 (plus for a
// positive): exp(-m) under the exponential loss of AdaBoost, or
// 1 / (1 + exp(2m)) under the logistic loss, whose weights stay bounded, so
// a few windows that no row can separate do not take over the later rounds.

#include <cstdio>
#include <string>
#include <vector>

#include "detector/stump.h"
#include "stageshape.h"
#include "windowset.h"

// Training windows position by position: positives first, then negatives.
struct TrainingMatrix {
    int n = 0;
    int npos = 0;
    std::vector<short> values;  // values[feature * n + window]
    std::vector<int> norm;
    // Per window: a factor on its weight that boosting keeps throughout
    // (empty: 1 for every window).
    std::vector<double> prior;

    short value(int feature, int window) const { return values[static_cast<size_t>(feature) * n + window]; }
    double weight(int window) const { return prior.empty() ? 1.0 : prior[window]; }
};

// Windows pos[posrows[i]] and neg[negrows[i]], transposed.
TrainingMatrix maketrainingmatrix(const WindowSet& pos, const std::vector<int>& posrows, const WindowSet& neg,
                                  const std::vector<int>& negrows);
// Priors that give each negative photo (or face, for windows on face parts)
// at most the weight of `most` windows: the late stages' background comes in
// hundreds of near-copies from a few repetitive textures, which would
// otherwise outweigh the other photos together.
void balancephotos(TrainingMatrix& m, const WindowSet& neg, const std::vector<int>& negrows, int most);

struct BoostOptions {
    int candidates = 255;    // thresholds tried per position, at quantiles of the windows
    double smoothing = 1.0;  // e = smoothing / (number of windows)
    int report = 100;        // progress line every this many rounds (0: none)
    double shrink = 1.0;     // factor on the votes of the rows the search chooses
    double carry = 0.0;      // share of the rows that may come from the previous stage
    int refit = 0;           // passes that refit the searched rows' votes after the search
    int backfit = 0;         // passes that search each searched row again under the other rows
    int photobalance = 0;    // > 0: a negative photo whose windows number more than this weighs as this many
    bool logistic = false;   // logistic instead of exponential loss
    // Votes of rows of the dlevels below shrinklevels are multiplied by
    // levelshrink as well (in the search, backfitting and refitting).
    int shrinklevels = 0;
    double levelshrink = 1.0;
    // >= 0: after the search, the last neutralshare of the searched rows of
    // this dlevel (in the order chosen) vote +-1 and keep those votes.
    int neutrallevel = -1;
    double neutralshare = 0.0;
};

// The factor on the votes of a searched row of this dlevel.
inline double rowshrink(const BoostOptions& o, int dlevel)
{
    return dlevel < o.shrinklevels ? o.shrink * o.levelshrink : o.shrink;
}

// The weight of a window under the chosen loss, from its score (before the
// two classes are brought back to equal totals).
double lossweight(bool logistic, int score, bool positive);

struct BoostResult {
    std::vector<Stump> chosen;  // rows of the search, in choice order (carried rows first)
    int carried = 0;            // of them, taken over from the previous stage
    std::vector<Stump> pinned;  // the profile's pinned rows with every field filled
    std::vector<double> z;      // Z of each round
    std::vector<int> score;     // per training window: the sum of every row's vote
    double seconds = 0;
};

// The largest integer thresh for which the stump test holds on (v, norm);
// every thresh up to it holds, none above. For norm 0 the test does not
// depend on thresh: INT_MAX when v > 0, else INT_MIN.
int criticalthresh(int v, int norm);

// Runs the search for every row the shape leaves open. With backfit > 0 each
// searched row is then taken out in turn and the search chooses again, under
// the weights all the other rows leave, the best row its dlevel may take
// (position, thresh and votes): rows chosen in the first rounds, under
// weights that the later rows have since changed, give way to rows that fit
// the whole score. With neutrallevel >= 0 the last rows the search chose at
// that dlevel are made near-neutral before both, and neither changes them: a
// dlevel whose quota outlasts what it can tell fills it with rows that cannot
// move the score. With refit > 0 the
// searched rows' votes are then refitted in that many passes: each row in
// turn gets the votes the rule gives its bins under the weights of all the
// other rows' votes, so the greedy early votes no longer fix the score. With carry > 0 the
// stage first takes over the previous stage's rows that separate the
// training windows best (as far as the shape and ranges allow), so that its
// score continues the previous one and boosting starts from it. Progress goes
// to log when it is not null.
bool boost(const StageProfile& profile, StageShape& shape, const TrainingMatrix& m, const BoostOptions& o,
           const std::vector<Stump>& previous, BoostResult& out, std::string& error, FILE* log);

// The two votes of a stump whose bins hold these weights, by the rules above;
// fixed fields of a pinned row (not anyvalue) are kept.
void stumpvotes(const StageProfile& p, int thresh, double wpa, double wna, double wpb, double wnb, double e,
                int& above, int& below, double shrink = 1.0);
// Holds a pair of votes to the stage's ranges and share of its bound, with
// the sign rules of stumpvotes.
void holdvotes(const StageProfile& p, int thresh, bool positiveabove, int& above, int& below);
