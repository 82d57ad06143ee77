#pragma once
// The annotated validation photos: which faces each image holds.

#include <string>
#include <vector>

#include "facematch.h"

struct AnnotatedImage {
    std::string file;              // path relative to the folder of the CSV
    std::vector<Landmarks> faces;  // in the order of the CSV rows
};

// Reads a CSV with the header file,lex,ley,rex,rey,nx,ny,mx,my, one row per
// face, and groups the rows by file in order of first appearance. Returns
// false with a message naming the line on any malformed input.
bool readannotations(const std::string& csvpath, std::vector<AnnotatedImage>& images,
                     std::string& error);

// The same from an already opened text.
bool parseannotations(const std::string& text, std::vector<AnnotatedImage>& images,
                      std::string& error);
