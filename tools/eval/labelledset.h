#pragma once
// What every evaluation command does first: read its command line, and load
// the labelled set it names (labels and decoded photos, once for the whole
// run) into a fresh output folder.

#include <string>
#include <vector>

#include "groundtruth.h"
#include "options.h"
#include "report.h"
#include "tools/photo/photo.h"

struct LabelledSet {
    std::vector<AnnotatedImage> labels;
    std::vector<Photo> photos;  // one per entry of labels
    SetInfo info;
};

// Reads the arguments (without --data or --labels the set is looked for in
// ../shared/data, the build's data folder and /work/shared/data) and sets the
// number of threads. 0 to go on, 1 on an error (after a message), 2 after
// --help.
int readcommandline(int argc, char** argv, const Command& command, Options& o);

// Reads the labels of o.labels, keeps the first o.limit images when a limit
// is set, decodes their photos (in parallel when OpenMP is on), creates the
// output folder and prints what the set holds. False after a message.
bool openset(const Options& o, const Command& command, LabelledSet& set);

// Both steps for a command that runs tovrinal at one threshold: true to go
// on, else false with the exit status the command returns (0 after --help).
bool startcommand(int argc, char** argv, const Command& command, Options& o, LabelledSet& set,
                  int& status);
