// The stand-in host's MEX functions (MATLAB's libmex): the record of what
// the gateway printed and raised, and the call of the gateway.

#include "standinhost.h"

#include <cstring>

// On 32-bit Windows an exception cannot pass the frames of a plug-in that
// carries its own copy of the GCC runtime (frame tables are registered with
// each copy apart). There the error leaves the gateway by a long jump, as a
// host whose errors do not unwind the plug-in's frames; the gateway raises
// its errors before it holds anything that would need unwinding.
#if defined(_WIN32) && defined(__i386__)
#define STANDIN_LONG_JUMP 1
#include <csetjmp>
namespace {
std::jmp_buf* errorexit = nullptr;
}
#endif

StandinHost& host()
{
    static StandinHost record;
    return record;
}

void resethost()
{
    host().printed.clear();
    host().created.clear();
    host().raised = false;
    host().errorid.clear();
    host().errortext.clear();
}

void callentry(MexEntry entry, int nlhs, mxArray* plhs[], std::vector<const mxArray*> args)
{
    resethost();
#if defined(STANDIN_LONG_JUMP)
    std::jmp_buf exit;
    if (setjmp(exit) == 0) {
        errorexit = &exit;
        entry(nlhs, plhs, (int)args.size(), args.data());
    }
    errorexit = nullptr;
#else
    try {
        entry(nlhs, plhs, (int)args.size(), args.data());
    } catch (const HostError&) {
    }
#endif
}

extern "C" {

// The gateway passes plain texts; they are recorded as given, unformatted.
int mexPrintf(const char* text, ...)
{
    host().printed.push_back(text);
    return (int)std::strlen(text);
}

// Records the error and leaves the gateway, as a host's error does. The
// gateway passes plain texts; they are recorded unformatted.
void mexErrMsgIdAndTxt(const char* id, const char* text, ...)
{
    host().raised = true;
    host().errorid = id;
    host().errortext = text;
#if defined(STANDIN_LONG_JUMP)
    std::longjmp(*errorexit, 1);
#else
    throw HostError();
#endif
}
}
