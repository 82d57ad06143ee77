#include "opencvfaces.h"

#include <opencv2/core.hpp>
#include <opencv2/objdetect.hpp>

struct PeerCascade {
    cv::CascadeClassifier classifier;
};

PeerCascade* loadcascade(const std::string& path, std::string& error)
{
    PeerCascade* c = new PeerCascade;
    if (!c->classifier.load(path)) {
        delete c;
        error = "cannot load the cascade " + path;
        return nullptr;
    }
    return c;
}

void freecascade(PeerCascade* cascade)
{
    delete cascade;
}

void opencvsinglethread()
{
    cv::setNumThreads(0);
}

std::vector<FaceBox> opencvfaces(PeerCascade* cascade, const Photo& img,
                                 int minneighbours, int minsize)
{
    cv::Mat view(img.height, img.width, CV_8UC1, const_cast<unsigned char*>(img.pixels.data()));
    std::vector<cv::Rect> rects;
    cascade->classifier.detectMultiScale(view, rects, 1.1, minneighbours, 0,
                                         cv::Size(minsize, minsize));
    std::vector<FaceBox> out;
    for (const cv::Rect& r : rects)
        out.push_back({r.x + 0.5 * (r.width - 1), r.y + 0.5 * (r.height - 1),
                       (double)r.width});
    return out;
}
