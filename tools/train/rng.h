#pragma once
// Deterministic random numbers and hashes. Every draw of the trainer is a
// function of the seed and of what it is drawn for (a face, a photo, a
// sample), never of thread timing, so runs repeat exactly.

#include <cstdint>
#include <string>

inline uint64_t mix64(uint64_t z)
{
    z += 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

inline uint64_t combine(uint64_t a, uint64_t b)
{
    return mix64(a ^ (mix64(b) + 0x632be59bd9b4e019ULL));
}

// FNV-1a over the bytes of a text.
inline uint64_t hashtext(const std::string& s)
{
    uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : s) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h;
}

struct Random {
    uint64_t state;

    explicit Random(uint64_t seed) : state(seed) {}

    uint64_t next()
    {
        state += 0x9e3779b97f4a7c15ULL;
        return mix64(state);
    }
    // Uniform in [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double uniform(double a, double b) { return a + (b - a) * uniform(); }
    // Uniform integer in [0, n).
    int below(int n) { return static_cast<int>(uniform() * n); }
};
