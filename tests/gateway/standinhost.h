#pragma once
// A stand-in MEX host: arrays the tests build, and a record of what the
// gateway printed and which matrices it created.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "mex.h"

struct mxArray {
    bool isuint8;
    std::vector<mwSize> dims;
    std::vector<unsigned char> bytes;  // uint8 elements, column by column
    std::vector<double> values;        // double elements, column by column
    mutable int reads;                 // accessor calls that looked at it
    mutable bool dataread = false;     // mxGetData was called on it
    bool noscalar = false;             // mxGetScalar raises an error, as a host
                                       // does for a value it cannot convert
};

struct StandinHost {
    std::vector<std::string> printed;              // one entry per mexPrintf call
    std::vector<std::unique_ptr<mxArray>> created; // every mxCreateDoubleMatrix result
    bool raised = false;                           // mexErrMsgIdAndTxt was called
    std::string errorid;                           // its identifier and text
    std::string errortext;
};

// What mexErrMsgIdAndTxt throws to leave the gateway, as a host's error does;
// callentry catches it (on 32-bit Windows a long jump takes its place).
struct HostError {};

// The host's record; reset by resethost() before each call under test.
StandinHost& host();
void resethost();

// A uint8 array of the given dimensions filled with value.
mxArray uint8array(std::vector<mwSize> dims, unsigned char value);
// A rows x columns uint8 matrix taken from a row-major gray image.
mxArray uint8image(int width, int height, const std::vector<unsigned char>& rowmajor);
// A double array of the given dimensions filled with value.
mxArray doublearray(std::vector<mwSize> dims, double value);

// The gateway's entry point, as a host calls it.
typedef void (*MexEntry)(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);

// Calls the entry point after resetting the host record; an error it raises
// ends the call and is left in the record.
void callentry(MexEntry entry, int nlhs, mxArray* plhs[], std::vector<const mxArray*> args);

// callentry on the gateway linked into the test program.
inline void callgateway(int nlhs, mxArray* plhs[], std::vector<const mxArray*> args)
{
    callentry(mexFunction, nlhs, plhs, std::move(args));
}
