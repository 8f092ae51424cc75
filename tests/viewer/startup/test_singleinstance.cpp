// The one-viewer guard: the second acquirer is refused and the holder is asked to come forward.
#include "viewer/startup/singleinstance.h"

#include "support/env.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

namespace tarvo {
namespace {

TEST(SingleInstance, SecondIsRefusedAndTheFirstIsAskedToComeForward) {
  test::ScratchDir dir{"guard"};
  test::ScopedEnv runtime("XDG_RUNTIME_DIR", dir.path().string());
  test::ScopedEnv windir("TARVO_WINDIR", dir.path().string());
  int argc = 1;
  char name[] = "test";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);

  SingleInstance first(QStringLiteral("PARTVIEW"));
  ASSERT_TRUE(first.Acquire());
  int raised = 0;
  QObject::connect(&first, &SingleInstance::RaiseRequested, [&] { ++raised; });

  // Another installation (another Windows directory) has its own viewer.
  {
    test::ScopedEnv otherWindir("TARVO_WINDIR", (dir / "other").string());
    SingleInstance elsewhere(QStringLiteral("PARTVIEW"));
    EXPECT_TRUE(elsewhere.Acquire());
  }

  // The second instance signals from a helper process in real use; here the socket is served by
  // this thread's event loop, so the signal is sent without waiting for the answer.
  SingleInstance second(QStringLiteral("PARTVIEW"));
  EXPECT_EQ(second.LockPath(), first.LockPath());
  QElapsedTimer t;
  t.start();
  bool refused = false;
  QMetaObject::invokeMethod(
      &app, [&] { refused = !second.Acquire(); }, Qt::QueuedConnection);
  while (raised == 0 && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_TRUE(refused);
  EXPECT_GE(raised, 1);
}

}  // namespace
}  // namespace tarvo
