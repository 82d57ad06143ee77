#pragma once
// The tables of the stages that come before the one being trained: the
// source the trainer wrote when there is one, else the compiled-in table, so
// a stage can be trained right after its predecessor without a rebuild.

#include <string>
#include <vector>

#include "detector/stump.h"
#include "featureset.h"

struct LoadedStage {
    int stage = 0;
    std::vector<Stump> rows;
    int cutoff = 0;
    std::string origin;  // "compiled in" or the source path

    StageTable table() const { return {rows.data(), static_cast<int>(rows.size()), cutoff}; }
};

// Stage n (2 .. 24): the compiled-in table, unless the source below root
// holds another one (a stage retrained since the build), which then wins.
bool loadstage(int n, const std::string& root, LoadedStage& out, std::string& error);

// Stages 2 .. last, in order.
bool loadstages(int last, const std::string& root, std::vector<LoadedStage>& out, std::string& error);

// The cascade in feature terms: stage 1 with its gate, then each loaded stage.
struct FeatureCascade {
    int cgate = -500;
    std::vector<FeatureStage> stages;  // stages 2 .. k

    // Number of stages passed in a row, from stage 1 on (0: fails stage 1).
    int passed(const short* features, int norm) const;
    bool passesall(const short* features, int norm) const
    {
        return passed(features, norm) == 1 + static_cast<int>(stages.size());
    }
};

bool makefeaturecascade(const std::vector<LoadedStage>& stages, FeatureCascade& out, std::string& error);

// A fingerprint of the tables, for the caches of windows that passed them.
unsigned long long tablesfingerprint(const std::vector<LoadedStage>& stages);
