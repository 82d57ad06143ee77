#pragma once
// Image pyramid: Laplacian planes, contrast planes and scale maps of one image.

// Pixel layout of the buffer that Blobspace::initialize takes.
enum imtype {
    imtype_gray8 = 2  // one unsigned byte of gray per pixel
};

class Blobspace {
public:
    int octaves;
    int scales;    // levels per octave
    int levels;    // octaves x scales
    int stdrx;     // contrast window half-width
    int stdry;     // contrast window half-height
    bool usestd;   // contrast planes are computed
    int stdfirst;  // first level with a contrast plane
    int stdlast;   // last level with a contrast plane
    int* width;    // per level: plane width, which is also its row length
    int* height;   // per level: plane height
    int** scalemap;  // scalemap[k][i]: coordinate i of level l carried to level l + k
    // The planes lie inside allocations with margins: 4 x width + 36 elements
    // before the first pixel and 4 x width + 8 x height + 28 after the last.
    // The constructor zeroes the margins; a plane's pixels hold their values
    // only once initialize has run.
    short** image;   // per level: first pixel of the Laplacian plane
    short** imagebuf;  // per level: allocation holding image[k] with margins
    // Levels below stdfirst have no contrast plane (null). From stdfirst on,
    // everything outside the window centres that initialize writes on the
    // levels up to stdlast is zero, as are the planes above stdlast.
    int** stdplane;    // per level: first element of the contrast plane
    int** stdbuf;      // per level: allocation holding stdplane[k] with margins
    int* cache;        // width[0] x height[0] scratch cells for the window scan

    Blobspace(int w, int h, int scales, int stdrx, int stdry, int stdlevel);
    ~Blobspace();
    Blobspace(const Blobspace&) = delete;
    Blobspace& operator=(const Blobspace&) = delete;

    // Fills every plane from width[0] x height[0] bytes, row-major.
    void initialize(const unsigned char* pixels, imtype type);

private:
    // Frees every allocation made so far; pointers not yet allocated are null.
    void release();
};
