// Writes the first photos of the validation set as binary PGM files, so that
// a test program without a JPEG decoder (the Windows one) reads the very
// pixels that the Linux build reads. Prints the path of each file written.
//
// Usage: validation_pgm DATA OUTDIR COUNT

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tools/photo/photo.h"

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: validation_pgm DATA OUTDIR COUNT\n");
        return 2;
    }
    int count = std::atoi(argv[3]);
    for (int i = 0; i < count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "%05d", i);
        std::string source = std::string(argv[1]) + "/validation/caltech/" + name + ".jpg";
        Photo photo;
        std::string error;
        if (!loadphoto(source, photo, error)) {
            std::fprintf(stderr, "%s: %s\n", source.c_str(), error.c_str());
            return 1;
        }
        std::string target = std::string(argv[2]) + "/" + name + ".pgm";
        std::ofstream out(target, std::ios::binary);
        out << "P5\n" << photo.width << " " << photo.height << "\n255\n";
        out.write(reinterpret_cast<const char*>(photo.pixels.data()), (std::streamsize)photo.pixels.size());
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", target.c_str());
            return 1;
        }
        std::printf("%s\n", target.c_str());
    }
    return 0;
}
