/*
 * Checks how an action name and the force choice become calls on the power interface, and which
 * actions are offered to the user. The mocks are strict and mostly ordered, so a call that is
 * extra, missing or out of turn fails the test. Running an action saves first, makes at most one
 * power request, and then tells the caller whether the program is to end.
 */
#include "core/power_actions.h"

#include <gtest/gtest.h>

#include "core/add_task.h"
#include "core/settings.h"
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
    // Forcing adds 4 to the flags of the same action, so 关机 goes from 8 to 12.
    std::optional<std::uint32_t> exitFlags;
    // The arguments in call order: the first is true for 休眠 and false for 待机, while forcing turns
    // the second on and the third off.
    std::optional<std::array<bool, 3>> suspend;
    bool lock;
    ActionEnd end;
  } cases[] = {
      {"注销", false, 0u, std::nullopt, false, ActionEnd::EndProgram},
      {"注销", true, 4u, std::nullopt, false, ActionEnd::EndProgram},
      {"重启", false, 2u, std::nullopt, false, ActionEnd::EndProgram},
      {"重启", true, 6u, std::nullopt, false, ActionEnd::EndProgram},
      {"关机", false, 8u, std::nullopt, false, ActionEnd::EndProgram},
      {"关机", true, 12u, std::nullopt, false, ActionEnd::EndProgram},
      {"待机", false, std::nullopt, std::array<bool, 3>{false, false, true}, false, ActionEnd::ReturnToCaller},
      {"待机", true, std::nullopt, std::array<bool, 3>{false, true, false}, false, ActionEnd::ReturnToCaller},
      {"", false, std::nullopt, std::nullopt, false, ActionEnd::ReturnToCaller},
      {"休眠", false, std::nullopt, std::array<bool, 3>{true, false, true}, false, ActionEnd::ReturnToCaller},
      {"休眠", true, std::nullopt, std::array<bool, 3>{true, true, false}, false, ActionEnd::ReturnToCaller},
      {"锁定", false, std::nullopt, std::nullopt, true, ActionEnd::ReturnToCaller},
      {"锁定", true, std::nullopt, std::nullopt, true, ActionEnd::ReturnToCaller},
      {"睡眠", true, std::nullopt, std::nullopt, false, ActionEnd::ReturnToCaller},
      {"lock", false, std::nullopt, std::nullopt, false, ActionEnd::ReturnToCaller},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.force ? " forced" : " normal"));
    StrictMock<testing::MockPower> power;
    MockFunction<void()> save;
    // Puts the save ahead of the power request, since a program about to end would have no later
    // chance to save.
    InSequence order;
    EXPECT_CALL(save, Call());
    // Tests whether flags are present, not whether they are nonzero: 注销 without force expects a
    // call with 0.
    if (c.exitFlags) EXPECT_CALL(power, ExitWindowsEx(*c.exitFlags));
    if (c.suspend) EXPECT_CALL(power, SetSuspendState((*c.suspend)[0], (*c.suspend)[1], (*c.suspend)[2]));
    if (c.lock) EXPECT_CALL(power, LockWorkStation());
    // Names that match no action, such as the empty one or "lock", still save, then return to the
    // caller without a power request.
    EXPECT_EQ(RunAction(c.name, c.force, power, save.AsStdFunction()), c.end);
  }
}

TEST(RunAction, EnablesTheShutdownPrivilegeWhateverTheStepsReturn) {
  StrictMock<testing::MockPower> power;
  InSequence order;
  // The 0 returned here and the 19 from the lookup must both turn up in the last call, so a zero
  // result does not cut the sequence short.
  EXPECT_CALL(power, OpenProcessToken(0x28u)).WillOnce(Return(0));
  EXPECT_CALL(power, LookupPrivilegeValue("", "SeShutdownPrivilege")).WillOnce(Return(19));
  EXPECT_CALL(power, AdjustTokenPrivileges(0, 19, 2u));
  EnableShutdownPrivilege(power);
}

TEST(OfferedActions, HibernateOnlyWhereAllowedAndTheOrderKept) {
  using Names = std::vector<std::string_view>;
  // The two name lists are ordered differently; leaving out 休眠 must not move the other names.
  EXPECT_EQ(OfferedActions(ActionNames, Hibernation::Allowed), (Names{"注销", "重启", "待机", "关机", "休眠", "锁定"}));
  EXPECT_EQ(OfferedActions(ActionNames, Hibernation::NotAllowed), (Names{"注销", "重启", "待机", "关机", "锁定"}));
  EXPECT_EQ(OfferedActions(IdleActionNames, Hibernation::Allowed),
            (Names{"待机", "关机", "注销", "重启", "休眠", "锁定"}));
  EXPECT_EQ(OfferedActions(IdleActionNames, Hibernation::NotAllowed), (Names{"待机", "关机", "注销", "重启", "锁定"}));
}

TEST(OfferedActions, AsksTheSystem) {
  StrictMock<testing::MockPower> power;
  // Two answers for two calls: the system is asked each time and the first answer is not kept.
  EXPECT_CALL(power, HibernationAllowed()).WillOnce(Return(true)).WillOnce(Return(false));
  EXPECT_EQ(HibernationOf(power), Hibernation::Allowed);
  EXPECT_EQ(HibernationOf(power), Hibernation::NotAllowed);
}

TEST(RunAction, ExecuteNowReadsTheOptionButtons) {
  EXPECT_EQ(ExecuteNowForce(ExecuteNowOption::Force), true);
  EXPECT_EQ(ExecuteNowForce(ExecuteNowOption::Normal), false);
  // No chosen button gives no value at all, which keeps it apart from the false of a normal run.
  EXPECT_EQ(ExecuteNowForce(ExecuteNowOption::None), std::nullopt);
}

}  // namespace
}  // namespace kestrune
