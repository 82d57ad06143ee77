#pragma once
// Short-lived work buffer whose first element lies on a 16-byte boundary, so
// that the primitives' inner loops can run on 4-wide vectors.

#include <cstddef>
#include <cstdint>

template <class T>
class AlignedBuffer {
public:
    static_assert(16 % sizeof(T) == 0 && alignof(T) == sizeof(T),
                  "elements must tile a 16-byte boundary");
    static constexpr std::size_t slack = 16 / sizeof(T) - 1;

    T* storage;  // the new[] allocation, n + slack elements
    T* data;     // first aligned element; n elements follow

    // Room for n uninitialised elements; a failed allocation propagates.
    explicit AlignedBuffer(std::size_t n) : storage(new T[n + slack]), data(storage)
    {
        std::uintptr_t misalign = reinterpret_cast<std::uintptr_t>(storage) % 16;
        if (misalign != 0)
            data = storage + (16 - misalign) / sizeof(T);
    }
    ~AlignedBuffer() { delete[] storage; }
    AlignedBuffer(const AlignedBuffer&) = delete;
    AlignedBuffer& operator=(const AlignedBuffer&) = delete;

    T& operator[](std::size_t i) { return data[i]; }
};
