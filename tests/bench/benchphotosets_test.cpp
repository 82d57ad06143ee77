// The benchmarks' command line and photo sets: the data flag is taken out of
// argv, and the sets fall back to the sample photo with a note.

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

#include "bench/support/benchphotosets.h"

namespace {

// argv as a program gets it, with the terminating null.
struct Args {
    // argv holds pointers into the strings of text, so text must stay unchanged while argv is in
    // use; a copy of an Args would keep pointing at the original's strings.
    std::vector<std::string> text;
    std::vector<char*> argv;

    // Each word gives a writable char* to its first character, and a final nullptr follows, so
    // argv[argc] is null as in the argv a program receives.
    explicit Args(std::vector<std::string> words) : text(std::move(words))
    {
        for (std::string& w : text)
            argv.push_back(&w[0]);
        argv.push_back(nullptr);
    }
    // Counts only the words; the terminating null is not included.
    int argc() const { return static_cast<int>(text.size()); }
};

// Gathers the first argc entries, so it shows exactly what the call left in argv.
std::vector<std::string> remaining(int argc, char** argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

// Expects one set per benchsizes() entry, in the same order, each holding count views of width x
// height bytes.
void expectsets(const std::vector<BenchSet>& sets)
{
    ASSERT_EQ(sets.size(), benchsizes().size());
    for (size_t i = 0; i < sets.size(); ++i) {
        const BenchSize& size = benchsizes()[i];
        EXPECT_EQ(sets[i].width, size.width);
        EXPECT_EQ(sets[i].height, size.height);
        ASSERT_EQ(sets[i].views.size(), static_cast<size_t>(size.count));
        for (const std::vector<unsigned char>& view : sets[i].views)
            EXPECT_EQ(view.size(), static_cast<size_t>(size.width) * size.height);
    }
}

}  // namespace

TEST(BenchPhotoSets, DataFlagIsTakenOutOfTheArguments)
{
    struct Case {
        std::vector<std::string> args;
        std::string data;
        std::vector<std::string> left;
    };
    // Each case gives the arguments, the expected data value and the arguments left over;
    // "default" is the value set before the call, so the first case checks that data is untouched
    // when no flag is given.
    const Case cases[] = {
        {{"prog", "--benchmark_min_time=0.01"}, "default", {"prog", "--benchmark_min_time=0.01"}},
        {{"prog", "--data", "/d", "--x"}, "/d", {"prog", "--x"}},
        {{"prog", "--x", "--data=/e"}, "/e", {"prog", "--x"}},
        {{"prog", "--data", "/d", "--data=/e"}, "/e", {"prog"}},  // the last one counts
    };
    for (const Case& c : cases) {
        Args a(c.args);
        int argc = a.argc();
        std::string data = "default", error;
        // c.args[1] is printed so a failure shows which case it came from.
        ASSERT_TRUE(takedataflag(argc, a.argv.data(), data, error)) << c.args[1];
        EXPECT_EQ(data, c.data);
        // takedataflag must lower argc: in the second case four words become two.
        EXPECT_EQ(remaining(argc, a.argv.data()), c.left);
        // The terminating null moves down to the new end of argv.
        EXPECT_EQ(a.argv[argc], nullptr);
    }

    // A trailing --data with no value fails, and the error names the flag.
    Args missing({"prog", "--x", "--data"});
    int argc = missing.argc();
    std::string data, error;
    EXPECT_FALSE(takedataflag(argc, missing.argv.data(), data, error));
    EXPECT_NE(error.find("--data"), std::string::npos);
}

TEST(BenchPhotoSets, WithoutValidationPhotosTheSamplePhotoFillsEverySet)
{
    std::vector<BenchSet> sets;
    std::string note, error;
    // The directory does not exist, yet loading still succeeds by falling back to the sample
    // photo.
    ASSERT_TRUE(loadbenchsets(::testing::TempDir() + "no-such-data", sets, note, error)) << error;
    EXPECT_NE(note.find("not the real-photo"), std::string::npos) << note;
    EXPECT_NE(note.find("astronaut.pgm"), std::string::npos) << note;
    expectsets(sets);
}

TEST(BenchPhotoSets, ValidationPhotosGiveRealPhotoSets)
{
    struct stat st;
    // The test is skipped where the validation list is absent.
    if (stat(TOVRINAL_DATA "/validation/caltech.csv", &st) != 0)
        GTEST_SKIP() << "validation photos not found in " TOVRINAL_DATA;
    std::vector<BenchSet> sets;
    std::string note, error;
    ASSERT_TRUE(loadbenchsets(TOVRINAL_DATA, sets, note, error)) << error;
    // An empty note means the real photos were used.
    EXPECT_EQ(note, "");
    expectsets(sets);
}
