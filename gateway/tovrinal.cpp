// MEX gateway: pos = tovrinal(img, [dthresh]).

#include <memory>

#include "mex.h"

#include "../detector/detector.h"
#include "../pyramid/blobspace.h"
#include "resultmatrix.h"

#if defined(_WIN32)
#define TOVRINAL_EXPORT __declspec(dllexport)
#else
#define TOVRINAL_EXPORT __attribute__((visibility("default")))
#endif

// A 32-bit Windows host may call with the stack aligned to 4 bytes only; the
// vector code below relies on 16, so the entry point realigns it.
#if defined(_WIN32) && defined(__i386__)
#define TOVRINAL_ENTRY __attribute__((force_align_arg_pointer))
#else
#define TOVRINAL_ENTRY
#endif

namespace {

const char* const usagetext[] = {
    "\n\ttovrinal --- simple face detection for matlab\n",
    "\n\tusage: \n\t\tpos = tovrinal(img, [dthresh])\n\n",
    "\targuments: \n\t\t'img' must be a uint8 single channel grayscale image\n",
    "\t\t'dthresh' is an optional real-valued threshold parameter\n",
    "\n\t\tnote: 'dthresh' defaults to zero if omitted (recommended\n",
    "\t\tfor most applications). increasing (decreasing) dthresh \n",
    "\t\tleads to more (fewer) detections, but also to more (fewer) \n",
    "\t\tfalse detections. reasonable values range from -10 to 10\n",
    "\n\treturn value: \n\t\t'pos' is an Nx3 array where N is the number of detected\n",
    "\t\tfaces. the i-th face is located at '[pos(1),pos(2)]' and\n",
    "\t\tis 'pos(3)' pixels wide.\n",
    "\n\tnote: \n\t\tthe minimum detectable face size is about 15 pixels from\n",
    "\t\tleft eye to right eye.\n",
    "\n",
};

// The candidate records and the stages hold coordinates and row strides in
// 16 bits, so neither side of the image may reach this.
const mwSize sidelimit = 32768;

}  // namespace

// Argument errors are raised through the host's error mechanism, which does
// not return; they come before anything is allocated, since a host may leave
// the call without unwinding it.
extern "C" TOVRINAL_EXPORT TOVRINAL_ENTRY void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[])
{
    if (nrhs == 0) {
        for (const char* line : usagetext)
            mexPrintf(line);
        return;
    }

    const mxArray* img = prhs[0];
    mwSize dimensions = mxGetNumberOfDimensions(img);
    bool gray = mxIsUint8(img);
    if (!gray || dimensions != 2) {
        mexErrMsgIdAndTxt("tovrinal:badImage", "image must be uint8 grayscale");
        return;
    }
    if (nlhs > 1) {
        mexErrMsgIdAndTxt("tovrinal:tooManyOutputs", "too many output arguments");
        return;
    }
    const mwSize* size = mxGetDimensions(img);
    if (size[0] >= sidelimit || size[1] >= sidelimit) {
        mexErrMsgIdAndTxt("tovrinal:imageTooLarge", "image must have fewer than 32768 rows and columns");
        return;
    }
    int rows = (int)size[0];
    int columns = (int)size[1];

    // Read before the detection, so that a value the host cannot convert
    // fails at once.
    float dthresh = 0.0f;
    if (nrhs > 1)
        dthresh = (float)mxGetScalar(prhs[1]);

    // MATLAB stores the image column by column; read as a row-major plane of
    // width rows, every plane holds it transposed, and the result swaps back.
    std::unique_ptr<Blobspace> bs(new Blobspace(rows, columns, 3, 5, 5, 2));
    std::unique_ptr<Detector> detector(new Detector());
    bs->initialize(static_cast<const unsigned char*>(mxGetData(img)), imtype_gray8);
    detector->run(bs.get(), 0.0f, dthresh);

    // Slot 0 always exists; filled also without a requested output, it
    // becomes the caller's ans.
    FinalDetectionList* finals = detector->finals;
    int reported = reportedcount(finals);
    plhs[0] = mxCreateDoubleMatrix(reported, 3, mxREAL);
    writeresult(finals, reported, mxGetPr(plhs[0]));

    bs.reset();
    detector.reset();
}

#if !defined(_WIN32)
// MATLAB's build glue on Linux and macOS; GNU Octave does not use it.
extern "C" TOVRINAL_EXPORT const char* mexVersion(void)
{
    return "MATLAB R14 native";
}
#endif
