// libFuzzer target: input bytes -> image and threshold -> pyramid, cascade and
// merge, twice; a failed check aborts, so the fuzzer keeps the input.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "detectioncheck.h"
#include "fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string failure = checkdetection(decodeinput(data, size));
    if (!failure.empty()) {
        std::fprintf(stderr, "detection check failed: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
