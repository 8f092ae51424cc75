/*
 * Keeps the application font on a CJK family that matches the loaded language module.
 * FollowInterfaceLanguageWithFont installs a single FontFollower as an event filter on the
 * application object. The follower keeps the font in use when it is built. On each LanguageChange
 * sent to the application, it rebuilds the font from that default, with the family that
 * InterfaceFamilyOf picks.
 */
#include "common/interfacefont.h"

#include "common/applocale.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QPointer>

namespace tarvo {

namespace {

// Applies the family of the loaded module's language on every language change of the
// application (installing or removing a translator sends one to the application object).
class FontFollower : public QObject {
public:
  explicit FontFollower(QObject* parent) : QObject(parent), default_(QApplication::font()) { Apply(); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // Returning false lets the event go on to the application and to other filters.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::LanguageChange) Apply();
    return false;
  }

private:
  void Apply() {
    QFont font = default_;
    const QString family = InterfaceFamilyOf(LoadedModuleLocale());
    // An empty family, or one not installed, keeps the default font, so a switch back to a Latin
    // language restores it.
    if (!family.isEmpty() && QFontDatabase::hasFamily(family)) font.setFamilies({family});
    if (QApplication::font() != font) QApplication::setFont(font);
  }

  const QFont default_;
};

}  // namespace

QString InterfaceFamilyOf(std::uint32_t localeId) {
  switch (localeId) {
    case 1041:
      return QStringLiteral("Noto Sans CJK JP");
    case 2052:
    case 4100:
      return QStringLiteral("Noto Sans CJK SC");
    case 1028:
    case 3076:
    case 5124:
      return QStringLiteral("Noto Sans CJK TC");
    case 1042:
      return QStringLiteral("Noto Sans CJK KR");
    default:
      return {};
  }
}

void FollowInterfaceLanguageWithFont() {
  static QPointer<FontFollower> follower;
  auto* app = QCoreApplication::instance();
  // The QPointer stops a second follower from being made; it becomes null again if the application
  // deletes the first.
  if (!app || follower) return;
  follower = new FontFollower(app);
  app->installEventFilter(follower);
}

}  // namespace tarvo
