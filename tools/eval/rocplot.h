#pragma once
// The ROC plot: detection rate against false positives per image, one curve
// per detector, drawn by gnuplot.

#include <string>
#include <vector>

#include "curve.h"
#include "report.h"

// roc.dat: per curve two blocks (gnuplot indices 2k and 2k+1): its points in
// sweep order, then its default point; columns: value, FP/image, rate (%).
std::string rocdata(const std::vector<Curve>& curves);

// roc.gp: draws roc.dat of its own folder into roc.png there; the x axis
// (log) runs from 0.001, or lower when one false positive in the set is
// less, to 10.
std::string rocscript(const std::vector<Curve>& curves, const SetInfo& set);

// Runs gnuplot roc.gp in the folder. Returns 0 when roc.png was drawn, 1
// when gnuplot is not installed, 2 when it failed (message in error).
int drawroc(const std::string& dir, std::string& error);
