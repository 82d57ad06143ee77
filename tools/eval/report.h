#pragma once
// The tables of a run: every point of every curve, and the quality summary.

#include <string>
#include <vector>

#include "curve.h"

// Budgets of false positives per image at which the summary reads each curve.
constexpr double fpbudgets[] = {0.1, 0.5, 1.0};

// What the curves were measured on, for the summary's heading line.
struct SetInfo {
    std::string labels;  // path of the CSV
    long images = 0;
    long faces = 0;
};

// points.csv: one row per curve and setting.
std::string pointstable(const std::vector<Curve>& curves);

// quality.md: per curve the detection rate within each budget and the
// default setting's point.
std::string qualitytable(const std::vector<Curve>& curves, const SetInfo& set);

// The found rate by eye distance: per curve its point with the best rate
// within the first budget (the default point where the curve says so) and
// that point's found rate in each eye-distance bin, with the faces per bin.
std::string sizetable(const std::vector<Curve>& curves);

// One number printed with a printf format, e.g. "%.1f".
std::string formatted(const char* fmt, double value);

// A rate as a percentage with one decimal, "-" when it is below 0 (none).
std::string percent(double rate);

// Writes text to a file; false with a message when it cannot.
bool writetext(const std::string& path, const std::string& text, std::string& error);

// Creates a folder and its parents unless they exist; false with a message
// when it cannot.
bool makefolder(const std::string& path, std::string& error);
