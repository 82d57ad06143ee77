// The stand-in host's matrix functions (MATLAB's libmx) and the arrays
// that the tests build.

#include "standinhost.h"

// Element count is the product of the dimensions: {40,40,3} gives 4800. Any zero dimension gives
// no elements, and an empty dimension list gives one.
mxArray uint8array(std::vector<mwSize> dims, unsigned char value)
{
    mwSize n = 1;
    for (mwSize d : dims)
        n *= d;
    return mxArray{true, dims, std::vector<unsigned char>(n, value), {}, 0};
}

// Row-major pixel (x, y) goes to column-major index x*height + y. With width 4 and height 2, pixel
// (1,1) moves from index 5 to index 3.
mxArray uint8image(int width, int height, const std::vector<unsigned char>& rowmajor)
{
    // MATLAB's rows are the image rows, stored column by column.
    mxArray a = uint8array({(mwSize)height, (mwSize)width}, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            a.bytes[(size_t)x * height + y] = rowmajor[(size_t)y * width + x];
    return a;
}

mxArray doublearray(std::vector<mwSize> dims, double value)
{
    mwSize n = 1;
    for (mwSize d : dims)
        n *= d;
    return mxArray{false, dims, {}, std::vector<double>(n, value), 0};
}

extern "C" {

mwSize mxGetNumberOfDimensions(const mxArray* a)
{
    // reads is mutable so that accessors taking const arrays can count each call; tests use it to
    // prove an argument was never looked at.
    ++a->reads;
    return a->dims.size();
}

bool mxIsUint8(const mxArray* a)
{
    ++a->reads;
    return a->isuint8;
}

const mwSize* mxGetDimensions(const mxArray* a)
{
    ++a->reads;
    return a->dims.data();
}

void* mxGetData(const mxArray* a)
{
    ++a->reads;
    a->dataread = true;
    if (a->isuint8)
        return const_cast<unsigned char*>(a->bytes.data());
    return const_cast<double*>(a->values.data());
}

double mxGetScalar(const mxArray* a)
{
    ++a->reads;
    // mexErrMsgIdAndTxt does not return, so the reads below are skipped.
    if (a->noscalar)
        mexErrMsgIdAndTxt("standin:noScalar", "value has no scalar form");
    // The first element, either class; an empty array gives 0.
    if (a->isuint8)
        return a->bytes.empty() ? 0.0 : a->bytes[0];
    return a->values.empty() ? 0.0 : a->values[0];
}

mxArray* mxCreateDoubleMatrix(mwSize m, mwSize n, mxComplexity)
{
    // The host record owns the matrix. resethost clears created at the next callentry, so the
    // returned pointer is valid only until then. Complexity is ignored, and the matrix is
    // zero-filled.
    host().created.push_back(std::unique_ptr<mxArray>(new mxArray(doublearray({m, n}, 0.0))));
    return host().created.back().get();
}

double* mxGetPr(const mxArray* a)
{
    ++a->reads;
    return const_cast<double*>(a->values.data());
}
}
