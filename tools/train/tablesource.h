#pragma once
// The source file of a cascade stage (detector/detectorcoreNN.cpp): written
// by the trainer, and read back so that a later stage can be trained before
// the detector library is rebuilt with it.

#include <string>
#include <vector>

#include "detector/stump.h"

// <root>/detector/detectorcoreNN.cpp
std::string stagesourcepath(const std::string& root, int stage);

// The whole source of stage n: its rows, its table and its function. The
// last stage's function adds dgate to the cutoff.
std::string formatstagesource(int stage, const std::vector<Stump>& rows, int cutoff);

// Reads the rows and the cutoff back from such a source. Fails with a message
// when the text holds no table of that stage or a row is malformed.
bool parsestagesource(const std::string& text, int stage, std::vector<Stump>& rows, int& cutoff,
                      std::string& error);

bool readtextfile(const std::string& path, std::string& text);
bool writetextfile(const std::string& path, const std::string& text);
