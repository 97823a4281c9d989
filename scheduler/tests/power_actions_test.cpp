#include "core/power_actions.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace kestrune {
namespace {

using ::testing::InSequence;
using ::testing::MockFunction;
using ::testing::Return;
using ::testing::StrictMock;

TEST(RunAction, SavesThenRequestsTheAction) {
  const struct {
    const char* name;
    bool force;
    std::optional<std::uint32_t> exitFlags;
    std::optional<std::array<bool, 3>> suspend;
    ActionEnd end;
  } cases[] = {
      {"注销", false, 0u, std::nullopt, ActionEnd::EndProgram},
      {"注销", true, 4u, std::nullopt, ActionEnd::EndProgram},
      {"重启", false, 2u, std::nullopt, ActionEnd::EndProgram},
      {"重启", true, 6u, std::nullopt, ActionEnd::EndProgram},
      {"关机", false, 8u, std::nullopt, ActionEnd::EndProgram},
      {"关机", true, 12u, std::nullopt, ActionEnd::EndProgram},
      {"待机", false, std::nullopt, std::array<bool, 3>{false, false, true}, ActionEnd::ReturnToCaller},
      {"待机", true, std::nullopt, std::array<bool, 3>{false, true, false}, ActionEnd::ReturnToCaller},
      {"", false, std::nullopt, std::nullopt, ActionEnd::ReturnToCaller},
      {"休眠", true, std::nullopt, std::nullopt, ActionEnd::ReturnToCaller},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.force ? " forced" : " normal"));
    StrictMock<testing::MockPower> power;
    MockFunction<void()> save;
    InSequence order;
    EXPECT_CALL(save, Call());
    if (c.exitFlags) EXPECT_CALL(power, ExitWindowsEx(*c.exitFlags));
    if (c.suspend) EXPECT_CALL(power, SetSuspendState((*c.suspend)[0], (*c.suspend)[1], (*c.suspend)[2]));
    EXPECT_EQ(RunAction(c.name, c.force, power, save.AsStdFunction()), c.end);
  }
}

TEST(RunAction, EnablesTheShutdownPrivilegeWhateverTheStepsReturn) {
  StrictMock<testing::MockPower> power;
  InSequence order;
  EXPECT_CALL(power, OpenProcessToken(0x28u)).WillOnce(Return(0));
  EXPECT_CALL(power, LookupPrivilegeValue("", "SeShutdownPrivilege")).WillOnce(Return(19));
  EXPECT_CALL(power, AdjustTokenPrivileges(0, 19, 2u));
  EnableShutdownPrivilege(power);
}

TEST(RunAction, ExecuteNowReadsTheOptionButtons) {
  EXPECT_EQ(ExecuteNowForce(ExecuteNowOption::Force), true);
  EXPECT_EQ(ExecuteNowForce(ExecuteNowOption::Normal), false);
  EXPECT_EQ(ExecuteNowForce(ExecuteNowOption::None), std::nullopt);
}

}  // namespace
}  // namespace kestrune
