#pragma once
// A stand-in MEX host: arrays the tests build, and a record of what the
// gateway printed and which matrices it created.

#include <memory>
#include <string>
#include <vector>

#include "mex.h"

struct mxArray {
    bool isuint8;
    std::vector<mwSize> dims;
    std::vector<unsigned char> bytes;  // uint8 elements, column by column
    std::vector<double> values;        // double elements, column by column
    mutable int reads;                 // accessor calls that looked at it
};

struct StandinHost {
    std::vector<std::string> printed;              // one entry per mexPrintf call
    std::vector<std::unique_ptr<mxArray>> created; // every mxCreateDoubleMatrix result
};

// The host's record; reset by resethost() before each call under test.
StandinHost& host();
void resethost();

// A uint8 array of the given dimensions filled with value.
mxArray uint8array(std::vector<mwSize> dims, unsigned char value);
// A rows x columns uint8 matrix taken from a row-major gray image.
mxArray uint8image(int width, int height, const std::vector<unsigned char>& rowmajor);
// A double array of the given dimensions filled with value.
mxArray doublearray(std::vector<mwSize> dims, double value);

// Calls the gateway after resetting the host record.
void callgateway(int nlhs, mxArray* plhs[], std::vector<const mxArray*> args);
