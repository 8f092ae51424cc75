/*
 * Builds the menu window of the maintenance tool. One hidden button is created for every menu
 * entry, and then LayoutMenu decides, from the database mode, the destination and the rights line,
 * which buttons are placed and how high the window is. Only the placed buttons are shown. Help,
 * Close and the layout program are the buttons wired here, and captions are set on every button,
 * shown or not.
 */
#include "maint/menuform.h"

#include <QCoreApplication>
#include <QPushButton>

#include "common/appenv.h"
#include "common/help.h"
#include "maint/maintmessages.h"
#include "platform/process.h"

namespace tarvo {

namespace {
// A window 200 wide with a left margin of 16 on each side leaves buttons 168 wide.
constexpr int kWindowWidth = 200;
constexpr int kButtonLeft = 16;
}  // namespace

TFormMenu::TFormMenu(maint::TDataModule1& common) : common_(common) {
  using maint::MenuButton;
  // Every entry gets a button, so buttons_ can be indexed by MenuButton and RetranslateUi can
  // caption all of them.
  for (int i = 0; i < maint::kMenuButtonCount; ++i) {
    auto* b = new QPushButton(this);
    b->setObjectName(QString::fromLatin1(maint::MenuButtonName(static_cast<MenuButton>(i))));
    b->hide();
    buttons_[i] = b;
  }
  // The rights line is passed as a callable, so the rights file is read only when LayoutMenu calls
  // it.
  const maint::MenuLayout layout = maint::LayoutMenu(
      common_.Mode(), common_.Destination, [this] { return maint::ReadRightsLine(common_.Env().LocalPath); },
      &maint::MenuButtonOffered);
  for (const maint::MenuPlacement& p : layout.buttons) {
    QPushButton* b = buttons_[static_cast<int>(p.button)];
    b->setGeometry(kButtonLeft, p.top, kWindowWidth - 2 * kButtonLeft, maint::kMenuButtonHeight);
    b->show();
  }
  notAuthorized_ = layout.notAuthorized;
  // The window height comes from the layout, so it fits exactly the buttons that were placed.
  setFixedSize(kWindowWidth, layout.windowHeight);
  // Only the Close button closes the menu.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);

  connect(buttons_[static_cast<int>(MenuButton::Help)], &QPushButton::clicked, this,
          [this] { ShowHelpTopic("VantraM", common_.Env().Language1, "data\\00000009.htm"); });
  connect(buttons_[static_cast<int>(MenuButton::Close)], &QPushButton::clicked, this, &QWidget::close);
  connect(buttons_[static_cast<int>(MenuButton::LayoutSettings)], &QPushButton::clicked, this,
          &TFormMenu::StartLayoutProgram);
  RetranslateUi();
}

// An empty result from LayoutProgram means the program file was not found. The program starts with
// its own folder as its working directory, and any start failure is reported only as the general
// start-up error.
void TFormMenu::StartLayoutProgram() {
  const auto program = maint::LayoutProgram(common_.Env(), QCoreApplication::applicationDirPath().toStdString());
  if (!program) {
    ShowMessage(MsgKind::Error, "",
                maint::MaintText(maint::msg::kCommon, maint::msg::kNotExists, {ProgramFileName(AppProgram::LinkFmt)}));
    return;
  }
  std::string error;
  if (!platform::StartDetached(*program, {}, program->parent_path(), &error))
    ShowMessage(MsgKind::Error, "", maint::MaintText(maint::msg::kCommon, maint::msg::kStartupError));
}

// Button captions are source texts from MenuButtonCaption, translated in this class's context.
void TFormMenu::RetranslateUi() {
  setWindowTitle(tr("Data maintenance"));
  for (int i = 0; i < maint::kMenuButtonCount; ++i)
    buttons_[i]->setText(tr(maint::MenuButtonCaption(static_cast<maint::MenuButton>(i))));
}

}  // namespace tarvo
