#pragma once
// The part of the MEX interface that the gateway uses, declared for a host
// that the tests provide. Sizes are 64-bit where the platform allows, as in
// MATLAB's large-array API.

#include <cstddef>

typedef std::size_t mwSize;
typedef enum { mxREAL = 0, mxCOMPLEX = 1 } mxComplexity;
struct mxArray;

extern "C" {
mwSize mxGetNumberOfDimensions(const mxArray* a);
bool mxIsUint8(const mxArray* a);
const mwSize* mxGetDimensions(const mxArray* a);
void* mxGetData(const mxArray* a);
double mxGetScalar(const mxArray* a);
mxArray* mxCreateDoubleMatrix(mwSize m, mwSize n, mxComplexity complexity);
double* mxGetPr(const mxArray* a);
int mexPrintf(const char* text, ...);
// Raises an error in the caller; does not return.
void mexErrMsgIdAndTxt(const char* id, const char* text, ...);
void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);
}
