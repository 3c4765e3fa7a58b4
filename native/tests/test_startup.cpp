// Building the context on its own thread, and the start-up failures.
#include <gtest/gtest.h>
#include <pthread.h>

#include "app/run.hpp"
#include "app/startup.hpp"

namespace vellumry {
namespace {

TEST(Startup, ContextIsBuiltOnAThreadWithAnEightMebibyteStack) {
  size_t stack = 0;
  bool otherThread = false;
  pthread_t caller = pthread_self();
  Context c = buildContextOnThread(
      [&] {
        pthread_attr_t attr;
        pthread_getattr_np(pthread_self(), &attr);
        pthread_attr_getstacksize(&attr, &stack);
        pthread_attr_destroy(&attr);
        otherThread = !pthread_equal(caller, pthread_self());
        return makeGeneratedContext();
      },
      kContextStackBytes);
  EXPECT_TRUE(otherThread);
  EXPECT_GE(stack, 8u * 1024 * 1024);
  EXPECT_EQ(c.identity.productName, "Vellumry");
}

TEST(Startup, ThreadThatCannotBeCreated) {
  StartOptions o = withStartupFault(StartOptions{}, "thread");
  try {
    buildContextOnThread(o.buildContext, o.contextStackBytes);
    FAIL();
  } catch (const StartupFailure& e) {
    EXPECT_EQ(std::string(e.what()).rfind("unable to create thread with 8MiB stack: ", 0), 0u)
        << e.what();
  }
}

TEST(Startup, FailingBuildIsReported) {
  try {
    buildContextOnThread([]() -> Context { throw std::runtime_error("bad table"); },
                         kContextStackBytes);
    FAIL();
  } catch (const StartupFailure& e) {
    EXPECT_STREQ(e.what(), "the generated application context panicked during creation: bad table");
  }
}

TEST(StartupDeathTest, EachFailureExitsWith101) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(runWith(withStartupFault(StartOptions{}, "thread")), ::testing::ExitedWithCode(101),
              "unable to create thread with 8MiB stack");
  EXPECT_EXIT(runWith(withStartupFault(StartOptions{}, "context")), ::testing::ExitedWithCode(101),
              "the generated application context panicked during creation");
}

}  // namespace
}  // namespace vellumry
