/*
 * Reads fields of /proc/self/status and resets the peak resident size through
 * /proc/self/clear_refs. Failures come back as -1 or false instead of stopping the program.
 */
#include "procmemory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

namespace {

long statusfield(const char* field)
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    const size_t length = std::strlen(field);
    char line[256];
    long value = -1;
    while (std::fgets(line, sizeof line, f)) {
        // The name must be followed directly by ':', so a field whose name only starts with it is
        // not matched. strtol skips the spaces and stops at the unit, so "VmRSS:  1234 kB" gives
        // 1234.
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            value = std::strtol(line + length + 1, nullptr, 10);
            break;
        }
    }
    std::fclose(f);
    return value;
}

}  // namespace

long statuskb(const char* field)
{
    return statusfield(field);
}

long threadcount()
{
    return statusfield("Threads");
}

bool resetpeakrss()
{
    const int fd = open("/proc/self/clear_refs", O_WRONLY);
    if (fd < 0)
        return false;
    const bool written = write(fd, "5", 1) == 1;
    close(fd);
    if (!written)
        return false;
    const long rss = statuskb("VmRSS");
    const long hwm = statuskb("VmHWM");
    // Pages touched between the two reads may lift VmHWM a little.
    return rss >= 0 && hwm >= 0 && hwm <= rss + 256;
}

void releasefreeheap()
{
    // An argument of 0 keeps no padding at the top of the heap.
    malloc_trim(0);
}
