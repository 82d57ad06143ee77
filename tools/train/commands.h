#pragma once
// The trainer's commands; each returns the process exit code.

#include "options.h"

int poolcommand(const Options& o);     // render (or refresh) the positive pool
int stagecommand(const Options& o);    // train one stage
int measurecommand(const Options& o);  // pass rates over window placements
int checkcommand(const Options& o);    // check a written stage source
int smokecommand(const Options& o);    // small end-to-end run into a scratch folder
int recalibratecommand(const Options& o);  // a changed stage table back onto its cutoff
