// dlib's HOG frontal face detector as shipped; with upsampling the image is
// first doubled with pyramid_up, inside the timed call.

#include <dlib/image_processing/frontal_face_detector.h>
#include <dlib/image_transforms.h>

#include "peerdetector.h"

namespace {

class DlibPeer : public PeerDetector {
public:
    explicit DlibPeer(bool upsample) : upsample_(upsample) {}

    // Copies each photo pixel by pixel into a dlib grayscale array sized rows by columns; p.at
    // takes the column first, then the row. This runs before timing, so the conversion stays out
    // of detect.
    void prepare(const std::vector<Photo>& photos) override
    {
        images_.resize(photos.size());
        for (size_t n = 0; n < photos.size(); ++n) {
            const Photo& p = photos[n];
            images_[n].set_size(p.height, p.width);
            for (int r = 0; r < p.height; ++r)
                for (int c = 0; c < p.width; ++c)
                    images_[n][r][c] = p.at(c, r);
        }
    }

    bool load(std::string&) override
    {
        // Building the shipped detector cannot fail here, so error is never set and load always
        // returns true.
        detector_ = dlib::get_frontal_face_detector();
        return true;
    }

    int detect(size_t i) override
    {
        if (!upsample_)
            return static_cast<int>(detector_(images_[i]).size());
        // The upsampled copy is a fresh local, so both its allocation and the doubling fall inside
        // each timed detect call.
        dlib::array2d<unsigned char> up;
        dlib::pyramid_up(images_[i], up, dlib::pyramid_down<2>());
        return static_cast<int>(detector_(up).size());
    }

private:
    bool upsample_;
    std::vector<dlib::array2d<unsigned char>> images_;
    dlib::frontal_face_detector detector_;
};

}  // namespace

std::unique_ptr<PeerDetector> makedlibpeer(bool upsample)
{
    return std::make_unique<DlibPeer>(upsample);
}
