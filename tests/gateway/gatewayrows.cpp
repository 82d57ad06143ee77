// Calls the gateway through the stand-in host on a fixed set of cases and
// prints what each gives: the rows of the result, the error raised, what was
// printed. The Linux build links the gateway in; the Windows build loads the
// plug-in named by its first argument, as MATLAB does, so that the two
// reports can be compared line by line.
//
// Usage: gateway_rows [PLUGIN] SAMPLE.pgm [PHOTO.pgm...]

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../farendimage.h"
#include "../graymap.h"
#include "standinhost.h"

#if defined(TOVRINAL_LOAD_PLUGIN)
#include <windows.h>
#endif

namespace {

typedef std::vector<double> Result;  // the matrix's values, column by column

// One call; prints a line for it and gives the result (empty without one).
Result report(MexEntry entry, const std::string& name, int nlhs, std::vector<const mxArray*> args)
{
    mxArray* out[2] = {nullptr, nullptr};
    callentry(entry, nlhs, out, args);
    std::printf("%s: %zu texts printed", name.c_str(), host().printed.size());
    if (host().raised)
        std::printf(", error %s \"%s\"", host().errorid.c_str(), host().errortext.c_str());
    Result values;
    if (out[0] != nullptr) {
        values = out[0]->values;
        mwSize n = out[0]->dims[0];
        std::printf(", %zu x %zu\n", (size_t)n, (size_t)out[0]->dims[1]);
        for (mwSize r = 0; r < n; ++r)
            std::printf("  %.17g %.17g %.17g\n", values[r], values[r + n], values[r + 2 * n]);
    } else {
        std::printf(", no result\n");
    }
    return values;
}

Result reportimage(MexEntry entry, const std::string& name, const Graymap& map, double dthresh)
{
    mxArray img = uint8image(map.width, map.height, map.pixels);
    mxArray threshold = doublearray({1, 1}, dthresh);
    return report(entry, name, 1, {&img, &threshold});
}

#if defined(_WIN32) && defined(__i386__)
// A 32-bit Windows host keeps the stack 4-byte aligned only: calls the entry
// point with the stack 8 bytes off a 16-byte boundary. The arguments pass
// through globals, which the code reaches by absolute address while the
// stack pointer is moved.
MexEntry offsetentry;
int offsetnlhs, offsetnrhs;
mxArray** offsetplhs;
const mxArray** offsetprhs;

void calloffset(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[])
{
    offsetnlhs = nlhs;
    offsetplhs = plhs;
    offsetnrhs = nrhs;
    offsetprhs = prhs;
    asm volatile(
        "movl %%esp, %%ebx\n\t"
        "andl $-16, %%esp\n\t"
        "subl $8, %%esp\n\t"
        "pushl %1\n\t"
        "pushl %2\n\t"
        "pushl %3\n\t"
        "pushl %4\n\t"
        "call *%0\n\t"
        "movl %%ebx, %%esp\n\t"
        :
        : "m"(offsetentry), "m"(offsetprhs), "m"(offsetnrhs), "m"(offsetplhs), "m"(offsetnlhs)
        : "eax", "ebx", "ecx", "edx", "memory", "cc");
}

MexEntry misaligned(MexEntry entry)
{
    offsetentry = entry;
    return calloffset;
}
#else
// Other hosts keep the stack aligned as the platform's calling convention says.
MexEntry misaligned(MexEntry entry)
{
    return entry;
}
#endif

MexEntry openentry(int& argc, char**& argv)
{
#if defined(TOVRINAL_LOAD_PLUGIN)
    if (argc < 2) {
        std::fprintf(stderr, "usage: gateway_rows PLUGIN SAMPLE.pgm [PHOTO.pgm...]\n");
        std::exit(2);
    }
    HMODULE plugin = LoadLibraryA(argv[1]);
    FARPROC entry = plugin != nullptr ? GetProcAddress(plugin, "mexFunction") : nullptr;
    if (entry == nullptr) {
        std::fprintf(stderr, "cannot load mexFunction from %s (error %lu)\n", argv[1],
                     (unsigned long)GetLastError());
        std::exit(2);
    }
    --argc;
    ++argv;
    return reinterpret_cast<MexEntry>(reinterpret_cast<void*>(entry));
#else
    (void)argc;
    (void)argv;
    return mexFunction;
#endif
}

}  // namespace

int main(int argc, char** argv)
{
    MexEntry entry = openentry(argc, argv);
    Graymap sample;
    if (argc < 2 || !readgraymap(argv[1], sample)) {
        std::fprintf(stderr, "usage: gateway_rows%s SAMPLE.pgm [PHOTO.pgm...]\n",
#if defined(TOVRINAL_LOAD_PLUGIN)
                     " PLUGIN"
#else
                     ""
#endif
        );
        return 2;
    }

    // The usage text and the argument errors.
    mxArray small = uint8array({16, 16}, 0);
    mxArray doubles = doublearray({16, 16}, 0.0);
    mxArray colour = uint8array({16, 16, 3}, 0);
    mxArray toolong = uint8array({32768, 1}, 0);
    mxArray unreadable = doublearray({1, 1}, 0.0);
    unreadable.noscalar = true;
    report(entry, "no arguments", 1, {});
    report(entry, "double image", 1, {&doubles});
    report(entry, "colour image", 1, {&colour});
    report(entry, "two outputs", 2, {&small});
    report(entry, "32768 rows", 1, {&toolong});
    report(entry, "threshold without a value", 1, {&small, &unreadable});

    // Images at the edges of the input range, and photos.
    mxArray empty = uint8array({0, 0}, 0);
    mxArray onepixel = uint8array({1, 1}, 128);
    report(entry, "empty image", 1, {&empty});
    report(entry, "one pixel", 1, {&onepixel});
    mxArray longest = uint8array({(mwSize)farendlength, (mwSize)farendheight}, 0);
    longest.bytes = farendimage(sample);
    mxArray lenient = doublearray({1, 1}, 3.0);
    report(entry, "face past row 32767, dthresh 3", 1, {&longest, &lenient});
    for (double dthresh : {0.0, -2.5, 4.0})
        reportimage(entry, "sample photo, dthresh " + std::to_string(dthresh), sample, dthresh);
    reportimage(misaligned(entry), "sample photo, as a 32-bit Windows host calls", sample, 0.0);
    for (int i = 2; i < argc; ++i) {
        Graymap photo;
        if (!readgraymap(argv[i], photo)) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 2;
        }
        std::string path = argv[i];
        reportimage(entry, path.substr(path.find_last_of("/\\") + 1), photo, 0.0);
    }

    // The same call many times in a row.
    mxArray img = uint8image(sample.width, sample.height, sample.pixels);
    Result first;
    int differing = 0;
    for (int call = 0; call < 200; ++call) {
        mxArray* out[1] = {nullptr};
        callentry(entry, 1, out, {&img});
        if (out[0] == nullptr)
            ++differing;
        else if (call == 0)
            first = out[0]->values;
        else if (out[0]->values != first)
            ++differing;
    }
    std::printf("sample photo, 200 calls: %d differ from the first\n", differing);
    return 0;
}
