#pragma once
// Training windows: for each, where it came from, its contrast and its
// featurecount plane values. Kept in memory window by window and cached in a
// work folder between the steps of a training run.

#include <cstdint>
#include <string>
#include <vector>

#include "featureset.h"

enum WindowSource {
    source_lfw = 0,
    source_celeba = 1,
    source_negative = 2,
    source_synthetic = 3,
    source_300w = 4,
    source_facepart = 5,  // a negative on part of an annotated face
};

struct WindowInfo {
    int source;   // WindowSource
    int item;     // row of its CSV (face or photo)
    int variant;  // which rendering or scan of that item
    int level, x, y;
    int heldout;  // 1: a face kept out of training to measure hit rates
};

struct WindowSet {
    std::vector<WindowInfo> info;
    std::vector<int> norm;
    std::vector<short> values;  // featurecount per window

    int count() const { return static_cast<int>(info.size()); }
    const short* features(int i) const { return values.data() + static_cast<size_t>(i) * featurecount; }
    void add(const WindowInfo& wi, int n, const short* f);
    void append(const WindowSet& other);
    void clear();
    // Drops every window after the first n.
    void keepfirst(int n);
};

// The windows of rows grouped by the canvas they were taken from (source,
// item, variant): each group lists positions in rows, ascending; groups in
// canvas order.
std::vector<std::vector<int>> canvasgroups(const WindowSet& set, const std::vector<int>& rows);

// The file starts with a fingerprint of everything that made the windows;
// loading fails (quietly, returning false with no error) when the file is
// missing or its fingerprint differs.
bool savewindows(const std::string& path, const WindowSet& set, uint64_t fingerprint, std::string& error);
bool loadwindows(const std::string& path, WindowSet& set, uint64_t fingerprint, std::string& error);
