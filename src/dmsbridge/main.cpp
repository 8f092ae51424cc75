// dmsbridge: feeds a parts list into the dealer management system.
//   dmsbridge <format number>
// One instance at a time: a later start hands its arguments to the running one and ends (the
// running one loads that format's link files, or says why it cannot).
#include <QApplication>
#include <QStringList>
#include <QTimer>

#include <string>
#include <vector>

#include "common/messages.h"
#include "common/programstart.h"
#include "dmsbridge/linkform.h"
#include "dmsbridge/singleinstance.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  tarvo::StartProgram(tarvo::AppProgram::DmsBridge, QStringLiteral("dmsbridge"));
  std::vector<std::string> args(argv + 1, argv + argc);
  // The window creates the settings and the language the messages are shown in.
  tarvo::TDMSLinkForm window;
  tarvo::TSingleInstance one(tarvo::TSingleInstance::DefaultName());
  QString answer;
  QStringList joined;
  for (const std::string& a : args) joined << QString::fromStdString(a);
  switch (one.Claim(joined.join(QChar('\t')), &answer)) {
    case tarvo::TSingleInstance::Claimed::First:
      break;
    case tarvo::TSingleInstance::Claimed::HandedOver:
      if (answer == QLatin1String("OK")) return 0;
      if (answer == QLatin1String("BUSY"))
        tarvo::ShowTranslated(tarvo::MsgKind::Warning, tarvo::MsgButtons::Ok, "TDataDMSLink",
                              QT_TRANSLATE_NOOP("TDataDMSLink",
                                                "The link program is sending a batch. Start the transfer again "
                                                "when it has finished."));
      return 1;
    case tarvo::TSingleInstance::Claimed::Failed:
      tarvo::ShowTranslated(tarvo::MsgKind::Error, tarvo::MsgButtons::Ok, "TDataDMSLink",
                            QT_TRANSLATE_NOOP("TDataDMSLink", "The running link program cannot be reached: %s"),
                            answer.toStdString());
      return 1;
  }
  one.SetHandler([&window](const QString& message) { return window.TakeOver(message); });
  tarvo::ShowMainWindow(&window);
  // On show, once the window's first events have run: the format of the argument with its link
  // files, else the message and the end.
  QTimer::singleShot(0, &window, [&window, &args] {
    QTimer::singleShot(0, &window, [&window, &args] {
      if (!window.Open(args)) QCoreApplication::exit(1);
    });
  });
  return app.exec();
}
