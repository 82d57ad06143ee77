// The gateway against the stand-in host: argument checks, usage text,
// raised errors, result shape and axes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "detector/stagelist.h"
#include "../graymap.h"
#include "standinhost.h"

namespace {

// One expected error: expectraised compares both the identifier and the text with exact string
// equality, so any change of wording in the gateway must be made here too.
struct RaisedError {
    std::string id;
    std::string text;
};
const RaisedError imageerror = {"tovrinal:badImage", "image must be uint8 grayscale"};
const RaisedError outputerror = {"tovrinal:tooManyOutputs", "too many output arguments"};
// 32768 is the first side length refused, so 32767 is the largest accepted; the empty-result cases
// use it as "largest side".
const RaisedError sizeerror = {"tovrinal:imageTooLarge",
                               "image must have fewer than 32768 rows and columns"};

// The call ended in exactly this error, printed nothing and created nothing.
void expectraised(const RaisedError& e)
{
    EXPECT_TRUE(host().raised);
    EXPECT_EQ(host().errorid, e.id);
    EXPECT_EQ(host().errortext, e.text);
    // Nothing printed and nothing created shows that the error came before the usage text and
    // before any result matrix was made.
    EXPECT_TRUE(host().printed.empty());
    EXPECT_TRUE(host().created.empty());
}

// An array that has dimensions but no element storage: the checks that
// reject it must not look at its data.
mxArray shapeonly(std::vector<mwSize> dims)
{
    // Fields in order: isuint8, dims, bytes, values, reads. It is marked uint8 so the class check
    // passes, and both element vectors are empty, so only a size check can reject it.
    return mxArray{true, dims, {}, {}, 0};
}

// A result slot the gateway has not written holds this.
mxArray* const unwritten = reinterpret_cast<mxArray*>(static_cast<uintptr_t>(0x1));

// Returns false when the file is missing or unreadable; each caller then skips its test instead of
// failing.
bool loadsample(Graymap& map)
{
    return readgraymap(std::string(TOVRINAL_SOURCE_DIR) + "/tools/sample/astronaut.pgm", map);
}

// The rows of the result matrix, each as (column, row, width).
std::vector<std::vector<double>> resultrows(const mxArray* pos)
{
    // Values are column-major, so row r of an n-row matrix is values[r], values[r+n],
    // values[r+2n]. For example, n = 2 and values {51,41,51,101,24,32} give rows (51,51,24) and
    // (41,101,32). Assumes at least three columns.
    std::vector<std::vector<double>> rows;
    mwSize n = pos->dims[0];
    for (mwSize r = 0; r < n; ++r)
        rows.push_back({pos->values[r], pos->values[r + n], pos->values[r + 2 * n]});
    return rows;
}

TEST(Gateway, UsageTextWithoutArguments)
{
    // One element per mexPrintf call, and printed keeps one entry per call, so the comparison
    // checks how the text is split into calls as well as the text itself.
    const std::vector<std::string> usage = {
        "\n\ttovrinal --- simple face detection for matlab\n",
        "\n\tusage: \n\t\tpos = tovrinal(img, [dthresh])\n\n",
        "\targuments: \n\t\t'img' must be a uint8 single channel grayscale image\n",
        "\t\t'dthresh' is an optional real-valued threshold parameter\n",
        "\n\t\tnote: 'dthresh' defaults to zero if omitted (recommended\n",
        "\t\tfor most applications). increasing (decreasing) dthresh \n",
        "\t\tleads to more (fewer) detections, but also to more (fewer) \n",
        "\t\tfalse detections. reasonable values range from -10 to 10\n",
        "\n\treturn value: \n\t\t'pos' is an Nx3 array where N is the number of detected\n",
        "\t\tfaces. the i-th face is located at '[pos(1),pos(2)]' and\n",
        "\t\tis 'pos(3)' pixels wide.\n",
        "\n\tnote: \n\t\tthe minimum detectable face size is about 15 pixels from\n",
        "\t\tleft eye to right eye.\n",
        "\n",
    };
    // The usage text is expected for every output count, even two, which raises the output error
    // whenever an image is passed.
    for (int nlhs : {0, 1, 2}) {
        SCOPED_TRACE(nlhs);
        mxArray* plhs[2] = {unwritten, unwritten};
        callgateway(nlhs, plhs, {});
        EXPECT_EQ(host().printed, usage);
        EXPECT_FALSE(host().raised);
        EXPECT_TRUE(host().created.empty());
        // The slot still holding the marker shows that the gateway assigned no result.
        EXPECT_EQ(plhs[0], unwritten);
    }
}

TEST(Gateway, RejectedCallsRaiseAnErrorAndCreateNothing)
{
    mxArray gray = uint8array({40, 40}, 100);
    mxArray real = doublearray({40, 40}, 100.0);
    mxArray colour = uint8array({40, 40, 3}, 100);
    // 32768 rows is one past the limit; with no element storage, the check must work from the
    // dimensions alone.
    mxArray tall = shapeonly({32768, 40});
    mxArray wide = shapeonly({40, 32768});
    mxArray huge = shapeonly({100000, 100000});
    // The cases fix the order of the checks. Image class and shape come first (double with two
    // outputs gives imageerror). The output count comes next (too tall with two outputs gives
    // outputerror). Size comes last. Zero outputs are accepted, as the last case shows.
    struct Case {
        const char* what;
        const mxArray* img;
        int nlhs;
        const RaisedError& error;
    } cases[] = {
        {"double image", &real, 1, imageerror},
        {"three-dimensional uint8", &colour, 1, imageerror},
        {"double image, two outputs", &real, 2, imageerror},
        {"colour image, two outputs", &colour, 2, imageerror},
        {"valid image, two outputs", &gray, 2, outputerror},
        {"too tall, two outputs", &tall, 2, outputerror},
        {"32768 rows", &tall, 1, sizeerror},
        {"32768 columns", &wide, 1, sizeerror},
        {"100000 x 100000", &huge, 0, sizeerror},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mxArray* plhs[2] = {unwritten, unwritten};
        callgateway(c.nlhs, plhs, {c.img});
        // expectraised also requires that nothing was printed or created for each rejected case.
        expectraised(c.error);
        EXPECT_EQ(plhs[0], unwritten);
    }
}

TEST(Gateway, SideLengthsThatWrapIn32BitsAreRejected)
{
    // A 32-bit mwSize cannot hold 2^32 + 40, so the case cannot be built there.
    if (sizeof(mwSize) < 8)
        GTEST_SKIP() << "mwSize is 32 bits on this platform";
    // 2^32 + 40 rows would read as 40 after narrowing to 32 bits.
    mxArray wrapped = shapeonly({(mwSize)((unsigned long long)1 << 32) + 40, 40});
    mxArray* plhs[1] = {unwritten};
    callgateway(1, plhs, {&wrapped});
    expectraised(sizeerror);
}

// Uniform grey images of every accepted shape, including zero by zero, must still produce a
// matrix: an empty 0 x 3 one.
TEST(Gateway, ImagesWithoutFacesGiveAnEmptyResult)
{
    struct Case {
        const char* what;
        std::vector<mwSize> dims;
    } cases[] = {
        {"flat 64 x 80", {64, 80}},
        {"one row", {1, 200}},
        {"one column", {200, 1}},
        {"empty", {0, 0}},
        {"largest side", {32767, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mxArray img = uint8array(c.dims, 128);
        mxArray* plhs[1] = {unwritten};
        callgateway(1, plhs, {&img});
        EXPECT_TRUE(host().printed.empty());
        EXPECT_FALSE(host().raised);
        // Exactly one matrix is created even when there are no detections, and plhs[0] is that
        // matrix.
        ASSERT_EQ(host().created.size(), 1u);
        EXPECT_EQ(plhs[0], host().created[0].get());
        EXPECT_EQ(plhs[0]->dims, (std::vector<mwSize>{0, 3}));
    }
}

// With nlhs 0 the gateway must still fill slot 0, with the same rows it gives when one output is
// requested.
TEST(Gateway, WithoutARequestedOutputTheResultGoesToTheFirstSlot)
{
    Graymap sample;
    if (!loadsample(sample))
        GTEST_SKIP() << "sample photo tools/sample/astronaut.pgm not found";
    // The host always provides slot 0; what lands there becomes ans.
    mxArray img = uint8image(sample.width, sample.height, sample.pixels);
    mxArray* plhs[1] = {unwritten};
    callgateway(1, plhs, {&img});
    ASSERT_EQ(host().created.size(), 1u);
    const std::vector<std::vector<double>> requested = resultrows(plhs[0]);

    // Restoring the marker makes the second call's write into slot 0 detectable.
    plhs[0] = unwritten;
    callgateway(0, plhs, {&img});
    EXPECT_TRUE(host().printed.empty());
    EXPECT_FALSE(host().raised);
    ASSERT_EQ(host().created.size(), 1u);
    ASSERT_EQ(plhs[0], host().created[0].get());
    EXPECT_EQ(resultrows(plhs[0]), requested);
    // Requires the sample to give detections, so that the equality check above is not a comparison
    // of two empty results.
    EXPECT_FALSE(requested.empty());
}

TEST(Gateway, FindsTheFaceOfTheSamplePhotoInMatlabAxes)
{
    Graymap sample;
    if (!loadsample(sample))
        GTEST_SKIP() << "sample photo tools/sample/astronaut.pgm not found";
    // Rows of the matrix are image rows, so the first result column is the
    // horizontal position. The face is centred near column 113, row 62.
    mxArray img = uint8image(sample.width, sample.height, sample.pixels);
    mxArray* plhs[1] = {unwritten};
    callgateway(1, plhs, {&img});
    ASSERT_EQ(host().created.size(), 1u);
    std::vector<std::vector<double>> rows = resultrows(plhs[0]);
    ASSERT_FALSE(rows.empty());
    bool face = false;
    for (const std::vector<double>& r : rows) {
        // A row counts as the face when it lies within 12 pixels of (113, 62) on both axes and its
        // width is between 20 and 70.
        if (std::fabs(r[0] - 113) <= 12 && std::fabs(r[1] - 62) <= 12 && r[2] >= 20 && r[2] <= 70)
            face = true;
        // Positions must be whole numbers; the test checks that flooring leaves them unchanged.
        EXPECT_EQ(r[0], std::floor(r[0]));
        EXPECT_EQ(r[1], std::floor(r[1]));
    }
    EXPECT_TRUE(face);
}

// Calls the gateway on the image with the given further arguments and
// returns the result rows.
std::vector<std::vector<double>> detectwith(const mxArray* img, std::vector<const mxArray*> extra)
{
    std::vector<const mxArray*> args = {img};
    args.insert(args.end(), extra.begin(), extra.end());
    mxArray* plhs[1] = {unwritten};
    callgateway(1, plhs, args);
    EXPECT_TRUE(host().printed.empty());
    EXPECT_FALSE(host().raised);
    EXPECT_EQ(host().created.size(), 1u);
    // When no matrix was created, the expectation above fails and an empty result is returned, so
    // the marker pointer in plhs[0] is never dereferenced.
    return host().created.empty() ? std::vector<std::vector<double>>() : resultrows(plhs[0]);
}

TEST(Gateway, ThresholdArgument)
{
    Graymap sample;
    if (!loadsample(sample))
        GTEST_SKIP() << "sample photo tools/sample/astronaut.pgm not found";
    mxArray img = uint8image(sample.width, sample.height, sample.pixels);
    std::vector<std::vector<double>> plain = detectwith(&img, {});
    ASSERT_FALSE(plain.empty());

    // Omitted, 0, NaN and a uint8 0 (class and size are not checked) all
    // mean 0; a third argument is never looked at.
    mxArray zero = doublearray({1, 1}, 0.0);
    // NaN is expected to behave exactly like 0; the bytes case reads its first element, 0, through
    // mxGetScalar.
    mxArray nan = doublearray({1, 1}, std::numeric_limits<double>::quiet_NaN());
    mxArray bytes = uint8array({2, 2}, 0);
    mxArray third = uint8array({3, 3, 3}, 7);
    EXPECT_EQ(detectwith(&img, {&zero}), plain);
    EXPECT_EQ(detectwith(&img, {&nan}), plain);
    EXPECT_EQ(detectwith(&img, {&bytes}), plain);
    EXPECT_EQ(detectwith(&img, {&zero, &third}), plain);
    // reads counts every accessor call, so zero proves the gateway never touched the third
    // argument.
    EXPECT_EQ(third.reads, 0);
}

TEST(Gateway, AThresholdTheHostCannotConvertFailsBeforeTheDetection)
{
    mxArray img = uint8array({64, 80}, 128);
    mxArray odd = doublearray({1, 1}, 0.0);
    // With noscalar set, mxGetScalar raises a host error instead of returning a value.
    odd.noscalar = true;
    mxArray* plhs[1] = {unwritten};
    callgateway(1, plhs, {&img, &odd});
    EXPECT_TRUE(host().raised);
    EXPECT_EQ(host().errorid, "standin:noScalar");
    // dataread is still false, so the threshold is read before the image data; the host error ends
    // the call before the image is touched.
    EXPECT_FALSE(img.dataread);  // the pyramid was never filled
    EXPECT_TRUE(host().created.empty());
    EXPECT_EQ(plhs[0], unwritten);
}

TEST(Gateway, ThresholdsBeyondTheUsableRangeAreHeldAtItsEnds)
{
    // The test needs the stage that findstage(24) returns; without it, the test is skipped.
    if (findstage(24) == nullptr)
        GTEST_SKIP() << "the last stage is not built yet";
    Graymap sample;
    if (!loadsample(sample))
        GTEST_SKIP() << "sample photo tools/sample/astronaut.pgm not found";
    // Instead of overflowing the gates: nothing passes, or every window
    // that reaches the last stage does.
    mxArray img = uint8image(sample.width, sample.height, sample.pixels);
    // Minus infinity must yield no detections and 1e30 at least one. Both values must be held to
    // the usable range rather than used as they are.
    mxArray none = doublearray({1, 1}, -std::numeric_limits<double>::infinity());
    mxArray all = doublearray({1, 1}, 1e30);
    EXPECT_TRUE(detectwith(&img, {&none}).empty());
    EXPECT_FALSE(detectwith(&img, {&all}).empty());
}

}  // namespace
