#pragma once
// Helpers that the profile sources share to fill a StageProfile and its figures.

#include "stagefigures.h"
#include "stageprofile.h"

// Value ranges over all 24 stages of the cascade.
constexpr int cascadethreshmin = -39197, cascadethreshmax = 48706;
constexpr int cascadeabovemin = -130234, cascadeabovemax = 123252;
constexpr int cascadebelowmin = -131072, cascadebelowmax = 128378;

// The value ranges of one stage.
struct StageValues {
    int threshmin, threshmax;
    int abovemin, abovemax;
    int belowmin, belowmax;
};

// A profile with its count, cutoff and quotas, one offset rule for every
// dlevel, the given ranges, the bound, and no pinned rows or figures yet.
inline StageProfile startprofile(int stage, int nrows, int cutoff, const int (&perdlevel)[10], OffsetRule offsets,
                                 const StageValues& values, BoundRule boundrule, long long bound)
{
    StageProfile p{};
    p.stage = stage;
    p.nrows = nrows;
    p.cutoff = cutoff;
    for (int d = 0; d < 10; d++) {
        p.perdlevel[d] = perdlevel[d];
        p.offsets[d] = offsets;
    }
    p.threshmin = values.threshmin;
    p.threshmax = values.threshmax;
    p.abovemin = values.abovemin;
    p.abovemax = values.abovemax;
    p.belowmin = values.belowmin;
    p.belowmax = values.belowmax;
    p.boundrule = boundrule;
    p.bound = bound;
    p.figures = nullptr;
    return p;
}

// States that the offsets of dlevel d run over dy lo .. hi and dx lo .. hi.
inline void setoffsetsused(DescriptiveFigures& f, int d, int dylo, int dyhi, int dxlo, int dxhi)
{
    f.offsetsused[d] = true;
    f.dyused[d][0] = dylo;
    f.dyused[d][1] = dyhi;
    f.dxused[d][0] = dxlo;
    f.dxused[d][1] = dxhi;
}
