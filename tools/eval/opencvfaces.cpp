/*
 * Wraps OpenCV's CascadeClassifier behind an opaque PeerCascade handle and converts OpenCV
 * rectangles to and from PixelRect. opencvwindows and opencvfaces both run detectMultiScale;
 * opencvwindows passes minNeighbors 0 so every accepted window comes back ungrouped. groupwindows
 * then runs groupRectangles with the same eps on those windows, so one scan can serve every
 * minNeighbors setting.
 */
#include "opencvfaces.h"

#include <opencv2/core.hpp>
#include <opencv2/objdetect.hpp>

struct PeerCascade {
    cv::CascadeClassifier classifier;
};

namespace {

// detectMultiScale's grouping distance (GROUP_EPS in OpenCV's cascade code).
const double groupeps = 0.2;

std::vector<PixelRect> fromcv(const std::vector<cv::Rect>& rects)
{
    std::vector<PixelRect> out;
    out.reserve(rects.size());
    for (const cv::Rect& r : rects)
        out.push_back({r.x, r.y, r.width, r.height});
    return out;
}

std::vector<cv::Rect> detect(PeerCascade* cascade, const Photo& img, double scalefactor,
                             int minneighbours, int minsize)
{
    // The Mat wraps the photo's bytes without copying, as one 8-bit channel with rows of img.width
    // bytes. This requires pixels to hold height*width gray bytes. The const_cast exists only
    // because the Mat constructor takes a non-const pointer.
    cv::Mat view(img.height, img.width, CV_8UC1, const_cast<unsigned char*>(img.pixels.data()));
    std::vector<cv::Rect> rects;
    // Flags are 0, the minimum size is square and there is no maximum size.
    cascade->classifier.detectMultiScale(view, rects, scalefactor, minneighbours, 0,
                                         cv::Size(minsize, minsize));
    return rects;
}

}  // namespace

PeerCascade* loadcascade(const std::string& path, std::string& error)
{
    // The caller owns the returned pointer and releases it with freecascade.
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
    cv::setNumThreads(1);
}

std::vector<PixelRect> opencvwindows(PeerCascade* cascade, const Photo& img, double scalefactor,
                                     int minsize)
{
    return fromcv(detect(cascade, img, scalefactor, 0, minsize));
}

std::vector<PixelRect> groupwindows(const std::vector<PixelRect>& windows, int minneighbours)
{
    std::vector<cv::Rect> rects;
    rects.reserve(windows.size());
    for (const PixelRect& w : windows)
        rects.emplace_back((int)w.left, (int)w.top, (int)w.width, (int)w.height);
    std::vector<int> weights;
    // groupRectangles rewrites rects in place, leaving one averaged rectangle per cluster that
    // survives the threshold. The weights it fills are not used.
    cv::groupRectangles(rects, weights, minneighbours, groupeps);
    return fromcv(rects);
}

std::vector<PixelRect> opencvfaces(PeerCascade* cascade, const Photo& img, double scalefactor,
                                   int minneighbours, int minsize)
{
    return fromcv(detect(cascade, img, scalefactor, minneighbours, minsize));
}
