#pragma once
// The landmarked face crops and the face-free photos of the data folder.

#include <string>
#include <vector>

struct FaceRecord {
    int source;  // source_lfw, source_celeba or source_300w
    int row;     // row of its CSV, from 0
    std::string path;
    std::string person;
    double lex, ley, rex, rey, mx, my;  // image-left eye, image-right eye, mouth
    bool heldout;
};

struct NegativeRecord {
    int row;
    std::string path;
    std::string source;
};

// A tenth of the persons of each set, chosen by a fixed hash of the person,
// is kept out of training. CelebA rows are persons of their own.
bool heldoutperson(int source, const std::string& person);

// Sideways offset of the mouth from the eye midpoint, in eye distances,
// measured across the line through the eyes.
double mouthsideways(const FaceRecord& f);

// The faces of the whole photos (faces/300w.csv); a fifth of the photos,
// chosen by a fixed hash of the file, is kept out of training.
bool loadphotofaces(const std::string& datadir, std::vector<FaceRecord>& out, std::string& error);

// Both face crop sets, LFW first. Fails with a message when a CSV cannot be read.
bool loadfaces(const std::string& datadir, std::vector<FaceRecord>& out, std::string& error);
bool loadnegatives(const std::string& datadir, std::vector<NegativeRecord>& out, std::string& error);

// The rows of a CSV file after its header, each split at commas; empty
// lines are skipped. Fails with a message when the file cannot be read.
bool readcsvrows(const std::string& csv, std::vector<std::vector<std::string>>& rows, std::string& error);

// Splits one CSV line at commas.
std::vector<std::string> splitcsv(const std::string& line);
