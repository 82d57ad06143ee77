#pragma once
// Paths and the option groups shared by the commands.

#include <string>

#include "negativescan.h"
#include "options.h"
#include "positivepool.h"
#include "stagefit.h"

struct Paths {
    std::string root;  // the repository: stage sources and logs go below it
    std::string data;  // the data folder
    std::string work;  // caches of windows between steps
    std::string out;   // where detector/detectorcoreNN.cpp is written
    std::string logs;  // where stageNN.txt is written
};

Paths readpaths(const Options& o);
// The photo degradations of the positive canvases, also those of the
// negative photos' degraded scans.
DegradeOptions readdegrade(const Options& o);
PoolOptions readpool(const Options& o);
ScanOptions readscan(const Options& o);
BoostOptions readboost(const Options& o);

// Loads the positive pool from the work folder, rendering it when the cache
// is missing or was made with other options.
bool positivepool(const Paths& p, const PoolOptions& o, WindowSet& pool, std::string& error, bool quiet = false);

bool makefolder(const std::string& path);
