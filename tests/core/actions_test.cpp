#include "services/actions.h"

#include <future>

#include <gmock/gmock.h>

namespace quenvalor::services {
namespace {

using namespace std::chrono_literals;
using Duration = Actions::Duration;

TEST(Actions, ACallOutsideAnActionKeepsItsOwnTimeOut) {
    const Actions actions;
    EXPECT_EQ(actions.allowance(10s), Duration(10s));
}

// Each call of an action gets what the action has left, and none once one of them has failed; a
// nested action goes on with the outer one, and the last end ends it.
TEST(Actions, TheCallsOfOneActionShareItsTimeOut) {
    Actions actions;
    actions.begin(10s);
    EXPECT_LE(actions.allowance(30s), Duration(10s));
    EXPECT_GT(actions.allowance(30s), Duration(9s));
    EXPECT_LE(actions.allowance(2s), Duration(2s));

    actions.begin(60s);
    EXPECT_LE(actions.allowance(30s), Duration(10s));
    EXPECT_FALSE(actions.has_failed());
    actions.fail();
    actions.end();
    EXPECT_TRUE(actions.has_failed());
    EXPECT_EQ(actions.allowance(10s), Duration::zero());

    actions.end();
    EXPECT_FALSE(actions.has_failed());
    EXPECT_EQ(actions.allowance(10s), Duration(10s));
    actions.begin(10s);
    EXPECT_GT(actions.allowance(10s), Duration::zero());
    actions.end();
}

TEST(Actions, AnActionWhoseTimeIsSpentAllowsNothing) {
    Actions actions;
    actions.begin(0s);
    EXPECT_EQ(actions.allowance(10s), Duration::zero());
    actions.end();
}

TEST(Actions, AnActionIsItsOwnThreadsAlone) {
    Actions actions;
    actions.begin(1s);
    actions.fail();
    const Duration elsewhere =
        std::async(std::launch::async, [&] { return actions.allowance(10s); }).get();
    EXPECT_EQ(elsewhere, Duration(10s));
    EXPECT_EQ(actions.allowance(10s), Duration::zero());
    actions.end();
}

}  // namespace
}  // namespace quenvalor::services
