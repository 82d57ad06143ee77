// The compiled tables of stages 2 to 4, which are known in full, meet their
// profiles: every row, the cutoff and every figure.

#include <gtest/gtest.h>

#include "detector/stagelist.h"
#include "stagecheck.h"

namespace {

TEST(GivenStages, CompiledTablesOf2To4PassTheirProfiles)
{
    for (int n = 2; n <= 4; n++) {
        const StageEntry* entry = findstage(n);
        ASSERT_NE(entry, nullptr) << "stage " << n << " is not built";
        const StageProfile* profile = findprofile(n);
        ASSERT_NE(profile, nullptr);
        const StageCheck c = checkstage(*profile, entry->table->rows, entry->table->nrows, entry->table->cutoff);
        EXPECT_TRUE(c.passed) << formatcheck(c);
    }
}

}  // namespace
