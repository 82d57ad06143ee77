#pragma once
// Sizing of the candidate array for a pyramid.

#include "../common/detectionlist.h"
#include "../pyramid/blobspace.h"

// 70 % of the window centres of every level wider and taller than 20 pixels:
// the number of candidate records to allocate before the scan. 0 when no
// level is large enough.
int estimatecapacity(const Blobspace* bs);

// Gives the list a fresh, uninitialised array of n records (n > 0). The old
// array is released first and the list is emptied before the new one is
// requested, so a failed allocation leaves no pointer to freed storage.
void replacecandidates(DetectionList* list, int n);
