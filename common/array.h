#pragma once
// Growable array of plain records that keeps no length of its own.

#include <algorithm>

// Smallest power of two strictly above i; 1 when i <= 0.
inline int growncapacity(int i)
{
    int c = 1;
    while (i > 0) {
        c <<= 1;
        i >>= 1;
    }
    return c;
}

// Replaces data with a fresh allocation of exactly n elements that starts with
// the old capacity elements. The new storage is obtained before the old one is
// touched, so a failed allocation leaves the array as it was.
template <class T>
void regrow(T*& data, int& capacity, int n)
{
    T* fresh = new T[n];
    if (capacity > 0)
        std::copy(data, data + capacity, fresh);
    delete[] data;
    data = fresh;
    capacity = n;
}

// Slow path of operator[]: grow to the next power of two above i.
template <class T>
#if defined(__GNUC__)
__attribute__((noinline))
#endif
T& growat(T*& data, int& capacity, int i)
{
    regrow(data, capacity, growncapacity(i));
    return data[i];
}

template <class T>
class Array {
public:
    int capacity;
    T* data;

    Array() : capacity(0), data(nullptr) {}
    explicit Array(int n) : Array() { inflate(n); }
    Array(int n, const T& v) : Array(n)
    {
        for (int i = 0; i < n; ++i)
            data[i] = v;
    }
    ~Array() { delete[] data; }
    Array(const Array&) = delete;
    Array& operator=(const Array&) = delete;

    // Element i; an index at or beyond capacity first grows the storage.
    T& operator[](int i)
    {
        if (i < capacity)
            return data[i];
        return growat(data, capacity, i);
    }

    // Reallocates to exactly n elements (n not below capacity), keeping them.
    void inflate(int n)
    {
        if (n > 0)
            regrow(data, capacity, n);
    }
};
