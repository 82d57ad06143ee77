// tovrinal as the gateway runs it (tools/eval/tovrinalfaces.h): MATLAB's
// column-major buffer, a new pyramid and detector per call, and the result
// matrix of the rows with at least two members.

#include "peerdetector.h"
#include "tools/eval/tovrinalfaces.h"

namespace {

struct ColumnMajorImage {
    int rows;
    int columns;
    std::vector<unsigned char> pixels;
};

class TovrinalPeer : public PeerDetector {
public:
    void prepare(const std::vector<Photo>& photos) override
    {
        for (const Photo& p : photos)
            images_.push_back({p.height, p.width, pyramidview(p, false)});
    }

    bool load(std::string&) override { return true; }  // the cascade is compiled in

    int detect(size_t i) override
    {
        const ColumnMajorImage& img = images_[i];
        return static_cast<int>(tovrinalfaces(img.pixels.data(), img.rows, img.columns, 0.0f).size());
    }

private:
    std::vector<ColumnMajorImage> images_;
};

}  // namespace

std::unique_ptr<PeerDetector> maketovrinalpeer()
{
    return std::make_unique<TovrinalPeer>();
}
