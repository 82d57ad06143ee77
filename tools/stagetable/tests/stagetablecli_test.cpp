// The stagetable command: arguments, the rows listing and the check verdict.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "detector/stagelist.h"
#include "stagetablecli.h"

namespace {

// What one run of the command leaves: its exit status and all it wrote to each stream, captured so
// a test can check both.
struct Outcome {
    int status;
    std::string out, err;
};

// Runs the command in-process. The program name is put in front so that the words given land at
// argv[1] onwards, as they would on a command line.
Outcome invoke(std::vector<const char*> args)
{
    args.insert(args.begin(), "stagetable");
    std::ostringstream out, err;
    const int status = runstagetable((int)args.size(), args.data(), out, err);
    return {status, out.str(), err.str()};
}

// Splits captured output at newlines. getline drops each newline, so text that ends in '\n' gives
// no empty last element.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

TEST(StagetableCommand, BadArgumentsPrintTheUsage)
{
    // Each case is malformed in some way: no command, a missing or extra number, an unknown
    // command, a number with non-digits, an empty number, a negative number, or a stage outside
    // the range the command takes (0 and 25 are both refused here).
    const std::vector<std::vector<const char*>> cases = {
        {}, {"rows"}, {"rows", "2", "3"}, {"list", "2"}, {"rows", "x"}, {"rows", "2x"},
        {"rows", ""}, {"check", "0"}, {"check", "25"}, {"rows", "-3"},
    };
    for (const auto& args : cases) {
        const Outcome r = invoke(args);
        EXPECT_EQ(r.status, 2) << args.size();
        // rfind from position 0 can only match at the start, so this checks that the error text
        // begins with the usage line.
        EXPECT_EQ(r.err.rfind("usage: stagetable rows N", 0), 0u) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(StagetableCommand, RowsPrintsTheTableThenTheCutoff)
{
    const Outcome r = invoke({"rows", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> out = lines(r.out);
    // Stage 2 lists 21 tab-separated rows, then the closing "cutoff" line with its value.
    ASSERT_EQ(out.size(), 22u);
    EXPECT_EQ(out[0], "0\t-2\t-6\t-1448\t-49738\t43560");
    EXPECT_EQ(out[20], "9\t1\t1\t-7218\t-16402\t50073");
    EXPECT_EQ(out[21], "cutoff\t-186399");
}

TEST(StagetableCommand, RowsOfStage1ComeFromItsOwnTable)
{
    const Outcome r = invoke({"rows", "1"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> out = lines(r.out);
    // Stage 1 lists 27 rows, then the cutoff line.
    ASSERT_EQ(out.size(), 28u);
    EXPECT_EQ(out[27], "cutoff\t-153990");
}

TEST(StagetableCommand, RowsOfStage24ShowTheCutoffAtTheDefaultThreshold)
{
    // Skipped rather than failed while findstage(24) finds nothing. Once stage 24 is built, 2000
    // rows and the cutoff line are expected.
    if (!findstage(24))
        GTEST_SKIP() << "stage 24 is not built yet";
    const std::vector<std::string> out = lines(invoke({"rows", "24"}).out);
    ASSERT_EQ(out.size(), 2001u);
    EXPECT_EQ(out[2000], "cutoff\t-27941");
}

TEST(StagetableCommand, CheckPassesAGivenStage)
{
    const Outcome r = invoke({"check", "3"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("stage 3 passes its profile"), std::string::npos) << r.out;
}

TEST(StagetableCommand, StageWithoutProfileOrTableIsRefused)
{
    const Outcome noprofile = invoke({"check", "1"});
    EXPECT_EQ(noprofile.status, 2);
    EXPECT_NE(noprofile.err.find("stage 1 has no profile"), std::string::npos) << noprofile.err;

    // Finds the first stage from 2 to 24 that findstage does not return, and stops as soon as one
    // is found. Stage 1 is checked on its own because it is refused for lacking a profile. Both
    // rows and check must then refuse the missing stage with status 2 and write nothing to
    // standard output.
    int missing = 0;
    for (int n = 2; n <= 24 && !missing; n++)
        if (!findstage(n))
            missing = n;
    if (!missing)
        GTEST_SKIP() << "every stage is built";
    const std::string n = std::to_string(missing);
    for (const char* command : {"rows", "check"}) {
        const Outcome r = invoke({command, n.c_str()});
        EXPECT_EQ(r.status, 2) << command;
        EXPECT_NE(r.err.find("stage " + n + " is not built into the detector"), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

}  // namespace
