// The runner of child programs: a child that hangs is killed at its time limit, and the output says
// where each of its threads was.

#include <gtest/gtest.h>

#include "ProgramRun.h"

namespace lh::test {
namespace {

TEST(ProgramRun, AHangIsKilledWithABacktraceOfItsThreads) {
    ProgramResult run = RunProgram({"sleep", "30"}, {}, 0.5);
    EXPECT_EQ(run.exitCode, -1);
    EXPECT_NE(run.output.find("timed out after 0.5"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("#0 "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("sleep"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace lh::test
