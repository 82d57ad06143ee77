// tovrinal as the gateway runs it: MATLAB's column-major buffer read as a
// row-major plane of width rows, a new pyramid and detector per call, and
// the result matrix of the rows with at least two members.

#include <memory>

#include "detector/detector.h"
#include "gateway/resultmatrix.h"
#include "peerdetector.h"
#include "pyramid/blobspace.h"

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
        std::unique_ptr<Blobspace> bs(new Blobspace(img.rows, img.columns, 3, 5, 5, 2));
        std::unique_ptr<Detector> detector(new Detector());
        bs->initialize(img.pixels.data(), imtype_gray8);
        detector->run(bs.get(), 0.0f, 0.0f);
        const int rows = reportedcount(detector->finals);
        std::vector<double> result(static_cast<size_t>(rows) * 3);
        writeresult(detector->finals, rows, result.data());
        return rows;
    }

private:
    std::vector<ColumnMajorImage> images_;
};

}  // namespace

std::unique_ptr<PeerDetector> maketovrinalpeer()
{
    return std::make_unique<TovrinalPeer>();
}
