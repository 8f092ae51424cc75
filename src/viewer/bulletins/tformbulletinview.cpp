/*
 * Shows one bulletin document at a time in an image view, with previous and next over the data
 * module's bulletin list, printing and closing. pageIndex_ is the position in that list. Open
 * resets it to zero and ShowPage moves it, and both go through Load, which sets the arrow buttons
 * from the index before it looks up the document path and loads the file. Print draws whatever
 * picture the image view holds.
 */
#include "viewer/bulletins/tformbulletinview.h"

#include "common/imageview/imageview.h"
#include "common/imageview/picturerender.h"
#include "platform/prompter.h"
#include "platform/qtext.h"
#include "viewer/bulletins/closescreen.h"
#include "viewer/bulletins/tdatabulletin.h"
#include "viewer/core/screenrouter.h"
#include "viewer/startup/displayformat.h"
#include "viewer/startup/tdatatop.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo {

TFormBulletinView::TFormBulletinView(const TDataTop& top, TDataBulletin& data, TScreenRouter& router, QWidget* parent)
    : Retranslating<QWidget>(parent), top_(top), data_(data), router_(router) {
  setObjectName(QStringLiteral("FormBulletinView"));
  ImgView = new TImageView(this);
  ImgView->setObjectName(QStringLiteral("ImgView"));
  const auto picture = [this](QToolButton*& b, const char* name) {
    b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setIconSize(QSize(24, 24));
  };
  picture(PrevBtn, "PrevBtn");
  PrevBtn->setArrowType(Qt::LeftArrow);
  picture(NextBtn, "NextBtn");
  NextBtn->setArrowType(Qt::RightArrow);
  picture(PrintBtn, "PrintBtn");
  PrintBtn->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
  PrintBtn->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  CloseBtn = new QPushButton(this);
  CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
  CloseBtn->setDefault(true);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(PrevBtn);
  bottom->addWidget(NextBtn);
  bottom->addWidget(PrintBtn);
  bottom->addStretch(1);
  bottom->addWidget(CloseBtn);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 4);
  layout->addWidget(ImgView, 1);
  layout->addLayout(bottom);

  connect(PrevBtn, &QToolButton::clicked, this, [this] { ShowPage(-1); });
  connect(NextBtn, &QToolButton::clicked, this, [this] { ShowPage(1); });
  connect(PrintBtn, &QToolButton::clicked, this, &TFormBulletinView::Print);
  connect(CloseBtn, &QPushButton::clicked, this, &TFormBulletinView::CloseView);
  RetranslateUi();
}

void TFormBulletinView::RetranslateUi() {
  setWindowTitle(tr("Bulletin ") + Q(top_.Display().Caption()));
  PrevBtn->setToolTip(tr("Previous"));
  NextBtn->setToolTip(tr("Next"));
  PrintBtn->setText(tr("Print"));
  CloseBtn->setText(tr("Close"));
}

bool TFormBulletinView::Open(QString* error) {
  pageIndex_ = 0;
  return Load(error);
}

bool TFormBulletinView::Load(QString* error) {
  // The arrows follow the index even when it is out of range. With 3 entries, index 2 enables
  // Previous and disables Next, and index 0 enables only Next. With no entries both stay disabled,
  // and Load returns false without setting error.
  const int count = static_cast<int>(data_.Bulletins().size());
  PrevBtn->setEnabled(pageIndex_ > 0);
  NextBtn->setEnabled(pageIndex_ < count - 1);
  if (pageIndex_ < 0 || pageIndex_ >= count) return false;
  const TBulletinEntry& e = data_.Bulletins()[static_cast<std::size_t>(pageIndex_)];
  // The path is looked up on each showing; without one the view is cleared and error gets "Startup
  // error".
  const std::optional<std::filesystem::path> file = data_.DocumentPath(e);
  if (!file) {
    ImgView->Clear();
    if (error) *error = tr("Startup error");
    return false;
  }
  if (!ImgView->Load(QString::fromStdString(file->string()), error)) {
    ImgView->Clear();
    return false;
  }
  ImgView->FitToWindow();
  return true;
}

void TFormBulletinView::ShowPage(int step) {
  // Steps other than -1, 0 or 1 are ignored; a step of 0 reloads the shown entry.
  if (step < -1 || step > 1) return;
  pageIndex_ += step;
  QString error;
  // Whatever Load put in error is shown in an error box.
  if (!Load(&error)) ShowMessage(MsgKind::Error, "", error.toStdString());
}

// Virtual so the dialog can be replaced; printing goes on only when it was accepted.
bool TFormBulletinView::RunPrintDialog(QPrinter& printer) {
  return QPrintDialog(&printer, this).exec() == QDialog::Accepted;
}

void TFormBulletinView::Print() {
  if (!ImgView->HasPicture()) return;
  QPrinter printer(QPrinter::HighResolution);
  if (!RunPrintDialog(printer)) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The dialog's copies are printed here, one page each; the printer itself prints one.
  const int copies = std::max(1, printer.copyCount());
  printer.setCopyCount(1);
  QPainter painter(&printer);
  const TPicture& picture = ImgView->Picture();
  // The loop stops once the painter is not active, for example when it could not begin on the
  // printer.
  for (int i = 0; i < copies && painter.isActive(); ++i) {
    // Three copies give pages 0, 1 and 2, with newPage called before the second and third;
    // std::max makes a reported count of 0 print once.
    if (i > 0) printer.newPage();
    const QRectF page(QPointF(0, 0), QSizeF(painter.viewport().size()));
    RenderPicture(painter, picture, FitRect(QSizeF(picture.Size()), page, Qt::AlignCenter));
  }
  painter.end();
  QApplication::restoreOverrideCursor();
}

void TFormBulletinView::CloseView() {
  router_.ShowNavigationTop();
  CloseScreen(this);
}

}  // namespace tarvo
