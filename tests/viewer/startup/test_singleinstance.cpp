// The one-viewer guard: the second acquirer is refused and the holder is asked to come forward.
#include "viewer/startup/singleinstance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdlib>

namespace tarvo {
namespace {

TEST(SingleInstance, SecondIsRefusedAndTheFirstIsAskedToComeForward) {
  QTemporaryDir dir;
  ::setenv("XDG_RUNTIME_DIR", dir.path().toLocal8Bit().constData(), 1);
  ::setenv("TARVO_WINDIR", dir.path().toLocal8Bit().constData(), 1);
  int argc = 1;
  char name[] = "test";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);

  SingleInstance first(QStringLiteral("PARTVIEW"));
  ASSERT_TRUE(first.Acquire());
  int raised = 0;
  QObject::connect(&first, &SingleInstance::RaiseRequested, [&] { ++raised; });

  // Another installation (another Windows directory) has its own viewer.
  const QByteArray other = (dir.path() + "/other").toLocal8Bit();
  ::setenv("TARVO_WINDIR", other.constData(), 1);
  {
    SingleInstance elsewhere(QStringLiteral("PARTVIEW"));
    EXPECT_TRUE(elsewhere.Acquire());
  }
  ::setenv("TARVO_WINDIR", dir.path().toLocal8Bit().constData(), 1);

  // The second instance signals from a helper process in real use; here the socket is served by
  // this thread's event loop, so the signal is sent without waiting for the answer.
  SingleInstance second(QStringLiteral("PARTVIEW"));
  EXPECT_EQ(second.LockPath(), first.LockPath());
  QElapsedTimer t;
  t.start();
  bool refused = false;
  QMetaObject::invokeMethod(&app, [&] { refused = !second.Acquire(); }, Qt::QueuedConnection);
  while (raised == 0 && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_TRUE(refused);
  EXPECT_GE(raised, 1);
}

}  // namespace
}  // namespace tarvo
