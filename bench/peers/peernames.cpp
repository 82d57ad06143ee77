/*
 * Holds the fixed table of known detectors; each built flag comes from whether the
 * TOVRINAL_PEER_OPENCV or TOVRINAL_PEER_DLIB macro is defined. findpeer scans this table for an
 * exact name.
 */
#include "peernames.h"

namespace {

#ifdef TOVRINAL_PEER_OPENCV
const bool withopencv = true;
#else
const bool withopencv = false;
#endif
#ifdef TOVRINAL_PEER_DLIB
const bool withdlib = true;
#else
const bool withdlib = false;
#endif

}  // namespace

const std::vector<PeerName>& peernames()
{
    // The table is a function-local static, so it is built once and the pointers that findpeer
    // returns stay valid.
    static const std::vector<PeerName> names = {
        {"tovrinal", "", true},
        {"opencv-haar-default", "OpenCV", withopencv},
        {"opencv-haar-alt2", "OpenCV", withopencv},
        {"opencv-lbp-improved", "OpenCV", withopencv},
        {"dlib-hog", "dlib", withdlib},
        {"dlib-hog-up", "dlib", withdlib},
    };
    return names;
}

const PeerName* findpeer(const std::string& name)
{
    for (const PeerName& p : peernames())
        if (p.name == name)
            return &p;
    return nullptr;
}
