#pragma once
// The cutoff of every cascade stage: a stage keeps a candidate whose score is
// above it. The last stage's entry is its value at dgate 0; the stage itself
// uses dgate plus that value.

constexpr int stagecutoffs[24] = {
    -153990, -186399, -220139, -262114, -279393, -450780,  // stages 1 to 6
    -458715, -418366, -435840, -447080, -411749, -506779,  // stages 7 to 12
    -474606, -546001, -622090, -612645, -670343, -734069,  // stages 13 to 18
    -837387, -819598, -844738, -752659, -743024, -727941,  // stages 19 to 24
};

// The cutoff of stage n, 1 to 24.
constexpr int stagecutoff(int n)
{
    return stagecutoffs[n - 1];
}
