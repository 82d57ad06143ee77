#pragma once
// Whether the vector scorers are compiled in: x86 (32- or 64-bit) with a
// compiler that can build single functions for an instruction set and ask
// the CPU at run time what it has (g++, clang).

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#define TOVRINAL_X86_VECTORS 1
#else
#define TOVRINAL_X86_VECTORS 0
#endif
