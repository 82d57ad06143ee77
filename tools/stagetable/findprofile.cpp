/*
 * Maps a stage number to its profile through the group source that holds it. Numbers outside 2 to
 * 24, stage 1 included, give null.
 */
#include "profilegroups.h"
#include "stageprofile.h"

const StageProfile* findprofile(int n)
{
    if (n >= 2 && n <= 4)
        return profiles0204(n);
    if (n >= 5 && n <= 8)
        return profiles0508(n);
    if (n >= 9 && n <= 13)
        return profiles0913(n);
    if (n >= 14 && n <= 19)
        return profiles1419(n);
    if (n >= 20 && n <= 24)
        return profiles2024(n);
    return nullptr;
}
