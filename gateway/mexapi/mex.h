#pragma once
// The part of the MEX interface that the gateway uses, for builds that have
// no host's own headers: the Windows plug-ins (which link the host's libmx
// and libmex by name) and the stand-in host of the tests. Sizes are those of
// MATLAB's large-array API: size_t wide.

#include <cstddef>

typedef std::size_t mwSize;
typedef enum { mxREAL = 0, mxCOMPLEX = 1 } mxComplexity;
struct mxArray;

#if defined(_WIN64)
// 64-bit MATLAB on Windows exports the functions that take or return sizes
// under these names (64-bit sizes); the plain names keep 32-bit ones.
#define mxGetNumberOfDimensions mxGetNumberOfDimensions_730
#define mxGetDimensions mxGetDimensions_730
#define mxCreateDoubleMatrix mxCreateDoubleMatrix_730
#endif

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
