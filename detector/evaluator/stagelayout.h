#pragma once
// A stage's rows rearranged for scoring one candidate against 32 rows at a
// time: the rows in chunks of 32 lanes, each chunk on one dlevel, and for
// each chunk the plane lines that its rows read. A piece is a set of rows of
// one chunk that read the same line (one dy) within 32 columns: one load of
// 32 plane values from column dx0 on, and a permutation that moves the value
// of each row's column into the row's lane. Votes are summed in any order,
// so the rows are packed to make few pieces: the rows of a line stay
// together where they fit in one chunk.

#include <cstdint>

#include "../stump.h"

struct LayoutPiece {
    int dy;
    int dx0;             // first column loaded
    std::uint32_t lanes; // chunk lanes that the piece fills
    std::uint32_t load;  // columns dx0 .. dx0 + 31 that its rows read, and those between
};

struct StageLayout {
    static constexpr int lanes = 32;
    static constexpr int maxrows = 2048;
    static constexpr int maxchunks = 128;
    static constexpr int maxpieces = 512;
    static constexpr int maxdlevels = 16;

    // Per chunk and lane: the row's thresh and the wrapped difference of its
    // votes, above - below; zero in the lanes past the last row, which then
    // add nothing.
    struct alignas(64) Chunk {
        std::int32_t thresh[lanes];
        std::int32_t gain[lanes];
    };
    // Per piece and lane, the column (from dx0) that the lane takes.
    struct alignas(64) Columns {
        std::uint16_t at[lanes];
    };

    int nchunks;
    int npieces;
    std::int32_t base;                // the sum of every row's below vote, wrapped
    std::uint32_t dlevels;            // bit d: some row reads dlevel d
    int firstpiece[maxchunks + 1];    // pieces of chunk c: firstpiece[c] .. firstpiece[c + 1] - 1
    int chunkdlevel[maxchunks];
    Chunk chunks[maxchunks];
    LayoutPiece pieces[maxpieces];
    Columns columns[maxpieces];

    // Lays out t; false when it does not fit (too many rows, chunks or
    // pieces, or a dlevel out of 0 .. maxdlevels - 1), and then the layout is
    // unusable. Allocates nothing.
    bool build(const StageTable& t);
};

// Whether t is a table of the stage list, whose layouts are built once for
// all of them of layoutrows rows or more (stagebatch.h) on first use; if so,
// *layout is its layout, or null when it has none.
bool listedlayout(const StageTable& t, const StageLayout** layout);
