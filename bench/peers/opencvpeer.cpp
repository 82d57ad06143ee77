// OpenCV's cascade classifier: detectMultiScale with scale factor 1.1, at
// least 3 neighbours and faces of at least 20 pixels, on one thread.

#include <opencv2/core.hpp>
#include <opencv2/objdetect.hpp>

#include "peerdetector.h"

namespace {

class OpenCVPeer : public PeerDetector {
public:
    explicit OpenCVPeer(const std::string& cascadepath) : path_(cascadepath) {}

    // clone gives each image its own storage, so images_ does not depend on the photos staying
    // alive.
    void prepare(const std::vector<Photo>& photos) override
    {
        for (const Photo& p : photos)
            images_.push_back(
                cv::Mat(p.height, p.width, CV_8UC1, const_cast<unsigned char*>(p.pixels.data())).clone());
    }

    bool load(std::string& error) override
    {
        // The thread count is set in load, before any detect, so every timed call runs OpenCV on
        // one thread.
        cv::setNumThreads(1);
        if (!classifier_.load(path_)) {
            error = "cannot load the cascade " + path_;
            return false;
        }
        return true;
    }

    int detect(size_t i) override
    {
        std::vector<cv::Rect> faces;
        // The arguments are scale step 1.1, at least 3 neighbours, no flags and a smallest face of
        // 20 x 20. Only the number of rectangles is returned.
        classifier_.detectMultiScale(images_[i], faces, 1.1, 3, 0, cv::Size(20, 20));
        return static_cast<int>(faces.size());
    }

private:
    std::string path_;
    std::vector<cv::Mat> images_;
    cv::CascadeClassifier classifier_;
};

}  // namespace

std::unique_ptr<PeerDetector> makeopencvpeer(const std::string& cascadepath)
{
    return std::make_unique<OpenCVPeer>(cascadepath);
}
