/*
 * Wraps dlib's HOG frontal face detector: loadhog and freehog own one detector, hogfaces copies a
 * Photo into a dlib gray image, optionally enlarges it, runs the detector and returns boxes with
 * their confidences in photo coordinates, and withconfidence filters such a list by threshold.
 */
#include "dlibfaces.h"

#include <dlib/image_processing/frontal_face_detector.h>
#include <dlib/image_transforms.h>

struct PeerHog {
    dlib::frontal_face_detector detector = dlib::get_frontal_face_detector();
};

PeerHog* loadhog()
{
    return new PeerHog;
}

void freehog(PeerHog* hog)
{
    delete hog;
}

std::vector<ScoredRect> hogfaces(PeerHog* hog, const Photo& img, int upsample, double adjust)
{
    // array2d takes rows then columns, hence height first, while Photo::at takes column then row.
    dlib::array2d<unsigned char> image(img.height, img.width);
    for (int r = 0; r < img.height; ++r)
        for (int c = 0; c < img.width; ++c)
            image[r][c] = img.at(c, r);

    std::vector<dlib::rect_detection> dets;
    dlib::pyramid_down<2> pyr;
    if (upsample > 0) {
        dlib::array2d<unsigned char> big;
        // The first enlargement goes into big; any further ones enlarge big in place, and
        // rect_down with the same count maps each box back to the original image.
        dlib::pyramid_up(image, big, pyr);
        for (int i = 1; i < upsample; ++i)
            dlib::pyramid_up(big);
        hog->detector(big, dets, adjust);
        for (dlib::rect_detection& d : dets)
            d.rect = pyr.rect_down(d.rect, upsample);
    } else {
        hog->detector(image, dets, adjust);
    }

    std::vector<ScoredRect> out;
    for (const dlib::rect_detection& d : dets)
        out.push_back({{d.rect.left(), d.rect.top(), (long)d.rect.width(), (long)d.rect.height()},
                       d.detection_confidence});
    return out;
}

std::vector<PixelRect> withconfidence(const std::vector<ScoredRect>& faces, double adjust)
{
    std::vector<PixelRect> out;
    for (const ScoredRect& f : faces)
        if (f.confidence >= adjust)
            out.push_back(f.rect);
    return out;
}
