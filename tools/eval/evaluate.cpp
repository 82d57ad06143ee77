// evaluate: how well tovrinal and its peers (OpenCV's cascades, dlib's HOG
// detector) find the faces of a labelled set, each swept over one setting:
// points.csv, quality.md and an ROC plot in one folder.

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "curveruns.h"
#include "labelledset.h"
#include "rocplot.h"
#include "stopwatch.h"

namespace {

// The curves that the options ask for; false with a message when a peer
// that was asked for by name is not built in.
bool chooseruns(const Options& o, std::vector<CurveRun>& runs)
{
    // tovrinal's curves are always run, whatever the peers option says.
    runs = tovrinalruns(o.dthresh);
    // Any peers value other than "all", "opencv" or "dlib" turns both peers off.
    bool opencv = o.peers == "all" || o.peers == "opencv";
    bool dlib = o.peers == "all" || o.peers == "dlib";
#ifdef TOVRINAL_WITH_OPENCV
    if (opencv)
        for (CurveRun& r : opencvruns(o.cascades, o.neighbours))
            runs.push_back(r);
#else
    // Only a peer asked for by name is an error when missing; with "all" a notice is printed and
    // the run goes on.
    if (opencv && o.peers == "opencv") {
        std::fprintf(stderr, "evaluate: built without OpenCV (libopencv-dev, opencv-data)\n");
        return false;
    }
    if (opencv)
        std::printf("OpenCV not built in: its curves are left out\n");
#endif
#ifdef TOVRINAL_WITH_DLIB
    if (dlib)
        for (CurveRun& r : dlibruns(o.adjust))
            runs.push_back(r);
#else
    if (dlib && o.peers == "dlib") {
        std::fprintf(stderr, "evaluate: built without dlib (libdlib-dev)\n");
        return false;
    }
    if (dlib)
        std::printf("dlib not built in: its curves are left out\n");
#endif
    return true;
}

// Per image the detections of a curve's default setting, each with the face
// it was paired with, and the faces (centre, eye distance) with theirs.
void writedetections(std::ofstream& out, const Curve& curve,
                     const std::vector<AnnotatedImage>& labels,
                     const std::vector<std::vector<FaceBox>>& dets)
{
    // Every row of this curve carries the default setting's "parameter=value" label.
    std::string setting = curve.setting(curve.defaultindex);
    std::vector<int> faceofdet, detofface;
    char line[512];
    for (size_t i = 0; i < labels.size(); ++i) {
        const std::string& file = labels[i].file;
        // Pairs this image's faces with its default-setting detections, the same one-to-one rule
        // the tallies use.
        matchfaces(labels[i].faces, dets[i], faceofdet, detofface);
        for (size_t d = 0; d < dets[i].size(); ++d) {
            const FaceBox& b = dets[i][d];
            // A det row: its index, box centre and size, and the paired face index or -1.
            std::snprintf(line, sizeof line, "%s,%s,%s,det,%zu,%.2f,%.2f,%.2f,%.2f,%d\n",
                          file.c_str(), curve.detector.c_str(), setting.c_str(), d, b.x, b.y,
                          b.width, b.height, faceofdet[d]);
            out << line;
        }
        for (size_t f = 0; f < labels[i].faces.size(); ++f) {
            double cx, cy;
            facecentre(labels[i].faces[f], cx, cy);
            // A face row: its index, face centre, eye distance in the width column, an empty
            // height, and the paired detection or -1.
            std::snprintf(line, sizeof line, "%s,%s,%s,face,%zu,%.2f,%.2f,%.2f,,%d\n",
                          file.c_str(), curve.detector.c_str(), setting.c_str(), f, cx, cy,
                          eyedistance(labels[i].faces[f]), detofface[f]);
            out << line;
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    Stopwatch wall;
    Options opt;
    // A nonzero result ends the program: 2 with status 0, any other value with 1.
    if (int r = readcommandline(argc, argv, evaluatecommand, opt))
        return r == 2 ? 0 : 1;
    std::vector<CurveRun> runs;
    if (!chooseruns(opt, runs))
        return 1;

    LabelledSet labelled;
    if (!openset(opt, evaluatecommand, labelled))
        return 1;
    const std::vector<AnnotatedImage>& labels = labelled.labels;
    const SetInfo& set = labelled.info;
    std::string error;

    std::ofstream detout;
    if (!opt.detfile.empty()) {
        // Binary mode writes each "\n" unchanged; the header below names the columns that
        // writedetections fills.
        detout.open(opt.detfile, std::ios::binary);
        if (!detout) {
            std::fprintf(stderr, "evaluate: cannot write %s\n", opt.detfile.c_str());
            return 1;
        }
        detout << "file,detector,setting,kind,index,x,y,width,height,match\n";
    }

    std::vector<Curve> curves;
    for (CurveRun& run : runs) {
        Stopwatch watch;
        std::vector<std::vector<FaceBox>> defaultdets;
        // runcurve fills the curve's points and, per image, the detections at the default setting
        // that writedetections needs.
        if (!runcurve(run, labels, labelled.photos, defaultdets, error)) {
            std::fprintf(stderr, "evaluate: %s: %s\n", run.curve.detector.c_str(), error.c_str());
            return 1;
        }
        const Curve& c = run.curve;
        // The summary line reports the default setting, the point a caller of the detector gets.
        const Tally& d = c.points[c.defaultindex];
        std::printf("%-26s %3zu settings in %6.1f s; at %s: %.1f %% found, %.3f FP/image, "
                    "%.1f ms/image\n",
                    c.detector.c_str(), c.values.size(), watch.seconds(),
                    c.setting(c.defaultindex).c_str(), 100.0 * d.rate(), d.fpperimage(),
                    d.msperimage());
        // Flushed so each curve's line shows before the next, possibly long, curve starts.
        std::fflush(stdout);
        if (detout.is_open())
            writedetections(detout, c, labels, defaultdets);
        curves.push_back(c);
    }
    if (detout.is_open()) {
        // Closing flushes the buffered rows; a write failure only shows in the stream state after
        // it.
        detout.close();
        if (!detout) {
            std::fprintf(stderr, "evaluate: cannot write %s\n", opt.detfile.c_str());
            return 1;
        }
    }

    const std::string quality = qualitytable(curves, set) + "\n" + sizetable(curves);
    // The || stops at the first failed write, leaving its message in error.
    if (!writetext(opt.out + "/points.csv", pointstable(curves), error) ||
        !writetext(opt.out + "/quality.md", quality, error) ||
        !writetext(opt.out + "/roc.dat", rocdata(curves), error) ||
        !writetext(opt.out + "/roc.gp", rocscript(curves, set), error)) {
        std::fprintf(stderr, "evaluate: %s\n", error.c_str());
        return 1;
    }
    std::printf("\n%s\n", quality.c_str());
    // drawroc: 0 when roc.png was drawn, 1 when it was not but roc.gp remains usable (not an
    // error), 2 for a failure that makes the exit status 1.
    int drawn = drawroc(opt.out, error);
    if (drawn == 1)
        std::printf("%s: roc.png not drawn; roc.gp is kept (run gnuplot roc.gp in %s)\n",
                    error.c_str(), opt.out.c_str());
    else if (drawn == 2)
        std::fprintf(stderr, "evaluate: %s\n", error.c_str());
    std::printf("report in %s (%.1f s)\n", opt.out.c_str(), wall.seconds());
    return drawn == 2 ? 1 : 0;
}
