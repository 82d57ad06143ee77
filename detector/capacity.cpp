#include "capacity.h"

int estimatecapacity(const Blobspace* bs)
{
    // Summed in single precision on purpose: the capacity for a size must not
    // depend on how the compiler would widen the sum.
    float sum = 0.0f;
    for (int k = 0; k < bs->levels; ++k) {
        int w = bs->width[k];
        int h = bs->height[k];
        if (w > 20 && h > 20) {
            int centres = (w - 20) * (h - 20);
            sum = sum + (float)centres;
        }
    }
    return (int)((double)sum * 0.7 + 0.5);
}

void replacecandidates(DetectionList* list, int n)
{
    delete[] list->data;
    list->data = nullptr;
    list->capacity = 0;
    list->data = new Detection[n];
    list->capacity = n;
}
