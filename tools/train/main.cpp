// train: learns the cascade stages whose rows are left open, one stage per
// call, from the face crops and face-free photos of the data folder.

#include <cstdio>
#include <cstring>

#include "commands.h"

// Defaults appear in parentheses. The text is printed after a parse error or for an unknown or
// empty command.
static const char usage[] =
    "usage: train COMMAND [--option value ...]\n"
    "commands:\n"
    "  stage --stage N      train stage N on the stages before it and write\n"
    "                       detector/detectorcoreNN.cpp and tools/train/logs/stageNN.txt\n"
    "  pool                 render the positive windows into the work folder\n"
    "  measure              pass rates of stages 1 .. k over window placements\n"
    "  check --stage N      check a written stage source against its profile\n"
    "  smoke                a small made-up stage, end to end, into --out\n"
    "  recalibrate --stage N  the stage's table (read from --out) with rows of one\n"
    "                       dlevel made near-neutral (--neutral D, the share\n"
    "                       --neutralshare (1) of them with the weakest votes),\n"
    "                       put back onto its cutoff as a trained stage is and\n"
    "                       written to --out; the held-out yardstick and the\n"
    "                       score's parts per dlevel before and after\n"
    "paths: --root (repository) --data (data folder) --work (window caches)\n"
    "       --out (where detector/ is written; default the repository) --logs\n"
    "stage: --seed --hitrate (0.995) --positives N --negatives N --candidates (255)\n"
    "       --smoothing (1) --report (100) --dgate (stage 24; 700000) --shrink (1)\n"
    "       --carry (0: share of rows carried from the previous stage)\n"
    "       --refit (0: passes refitting the searched rows' votes afterwards)\n"
    "       --backfit (0: passes choosing each searched row again afterwards)\n"
    "       --photobalance (0: else a negative photo with more windows than this\n"
    "       weighs as this many)\n"
    "       --loss (exponential | logistic: the boosting loss)\n"
    "       --calibrate (faces | windows) --votescale (1: factor on the chosen votes)\n"
    "       --topk (0: all; else train on the k windows per face canvas that the\n"
    "       stages before score best) --without (lfw | celeba | 300w: train on\n"
    "       the other face sets; the held-out faces of all stay for calibration)\n"
    "       --partnegatives (0: windows on parts of the annotated faces of the\n"
    "       whole photos added to the negatives, at most this many)\n"
    "       --shrinklevels K --levelshrink F (votes of rows of dlevels below K\n"
    "       also times F) --neutral D --neutralshare S (the last share S of\n"
    "       the searched rows of dlevel D vote +-1, kept through backfit and refit)\n"
    "       --carryshrink K (votes of the searched rows of dlevels below K times\n"
    "       how well each row's separation carries to the held-out faces, 0 .. 1)\n"
    "pool:  --samples (2) --photosamples (12) --faces --maxlevel (5) --maxupscale (1.2)\n"
    "       --mineye (8) --maxeye (40) --ratio (2.25) --down (0.64) --side (0) --sizetol (0.15)\n"
    "       --placetol (0.15) --finesttol (sizetol: level-0 windows up to this share larger)\n"
    "       --perface (8) --ratiospread (0.12) --jitter (0.15) --maxangle (8)\n"
    "       --maxblack (0.02) --maxsideways (0.3) --gammaspread (0.3) --maxlight (0.3)\n"
    "       --mincontrast (0.6) --maxcontrast (1.15) --maxbias (30) --maxblur (0.5) --maxnoise (3)\n"
    "       --minquality (50) --maxquality (95) --jpegshare (0.5) --glasses (0: share of canvases given\n"
    "       eyeglasses) --beards (0: share given a beard) --darkfaces (0: share\n"
    "       whose face is darkened against its surroundings) --sharpen (0: share\n"
    "       of canvases sharpened) --sharpenmax (1.2: strongest unsharp mask)\n"
    "       --borders (0: share of canvases cut close to the face; whole-photo\n"
    "       canvases then end where the photo ends) --context (0: share of crop\n"
    "       canvases whose surroundings come from a whole photo's face instead of\n"
    "       reflection) --gridshift (0; 1: each canvas's face at a random phase\n"
    "       of the coarse planes' pixel grid, not always at the same place)\n"
    "scan:  --perphoto (8) --photos --scalings (1,0.8909) --mirrors (1) --holdout (10)\n"
    "       --negvariants (1: scans per photo, scaling and mirror; the others degraded\n"
    "       with the pool's degradation options, sharpening included)\n"
    "measure: --stages (4) --faces (400) --level --maxlevel (4) --ratios --downs --sides\n"
    "         (lists a,b,c or ranges from:to:step)\n";

int main(int argc, char** argv)
{
    Options o;
    std::string error;
    // Malformed options end the run with 2, printing the parser's message before the usage.
    if (!parseoptions(argc, argv, o, error)) {
        std::fprintf(stderr, "train: %s\n%s", error.c_str(), usage);
        return 2;
    }
    // Each command's handler takes the parsed options, and its return value becomes the exit
    // status.
    if (o.command == "stage")
        return stagecommand(o);
    if (o.command == "pool")
        return poolcommand(o);
    if (o.command == "measure")
        return measurecommand(o);
    if (o.command == "check")
        return checkcommand(o);
    if (o.command == "recalibrate")
        return recalibratecommand(o);
    if (o.command == "smoke")
        return smokecommand(o);
    // Any other command prints the usage. Only "help" or "--help" exits with 0; everything else,
    // including no command, exits with 2.
    std::fprintf(stderr, "%s", usage);
    return o.command == "help" || o.command == "--help" ? 0 : 2;
}
