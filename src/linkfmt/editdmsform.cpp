/*
 * Edits the File Interface part of a format: the layout pair with delimiter kind, delimiter and
 * record length, the line-feed pair, and the header, body, trailer and program file rows. Load
 * reads the format and its file rows from the data module into the widgets and ends with
 * MarkStored. User edits call MarkChanged, and changes of layout or delimiter kind also rerun
 * UpdateEnabled. Store, reached through the base dialog's buttons, checks the fields in screen
 * order, rewrites the format and its file rows in memory and saves both with one SaveSetup call.
 */
#include "linkfmt/editdmsform.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "common/messages.h"
#include "platform/qtext.h"

namespace tarvo {

namespace {

// The check messages are the data module's, with the caption of the field concerned.
constexpr const char* kChecks = "TDataDMS";
// Message keys passed to Warn; each %s takes the caption of the field that failed.
constexpr const char* kPleaseInput = "Please input '%s'";
constexpr const char* kInvalidValue = "%s is an invalid value.";
constexpr const char* kBadNumber = "Invalid numeric input %s";

// The values follow the order of the items RetranslateUi adds to delimiterKind_, so an index of
// the combo reads directly as a kind.
enum DelimiterKind { kCharacter = 0, kTab = 1, kHex = 2 };

// Only ASCII digits and letters count, so Store knows both characters of a hex delimiter are
// digits before it converts them.
bool IsHexDigit(QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

}  // namespace

TFormEditDMS::TFormEditDMS(TDataDMS& dms, TLinkFmtRouter& router, QWidget* parent)
    : TDetailDialog(dms, router, parent) {
  setObjectName("TFormEditDMS");

  formatBox_ = new QGroupBox(this);
  csv_ = new QRadioButton(formatBox_);
  csv_->setObjectName("CsvRadio");
  delimiterKind_ = new QComboBox(formatBox_);
  delimiterKind_->setObjectName("DelimiterKind");
  delimiter_ = new QLineEdit(formatBox_);
  delimiter_->setObjectName("Delimiter");
  fixed_ = new QRadioButton(formatBox_);
  fixed_->setObjectName("FixedRadio");
  lengthLabel_ = new QLabel(formatBox_);
  length_ = new QLineEdit(formatBox_);
  length_->setObjectName("Length");
  // Five digits keep any typed record length within int range for the toInt in Store.
  length_->setMaxLength(5);
  lengthLabel_->setBuddy(length_);
  bytesLabel_ = new QLabel(formatBox_);
  auto* formatGrid = new QGridLayout(formatBox_);
  formatGrid->addWidget(csv_, 0, 0);
  formatGrid->addWidget(delimiterKind_, 0, 1);
  formatGrid->addWidget(delimiter_, 0, 2);
  formatGrid->addWidget(fixed_, 1, 0);
  formatGrid->addWidget(lengthLabel_, 1, 1, Qt::AlignRight);
  formatGrid->addWidget(length_, 1, 2);
  formatGrid->addWidget(bytesLabel_, 1, 3);

  lineFeedBox_ = new QGroupBox(this);
  lineFeedYes_ = new QRadioButton(lineFeedBox_);
  lineFeedYes_->setObjectName("LineFeedYes");
  lineFeedNo_ = new QRadioButton(lineFeedBox_);
  lineFeedNo_->setObjectName("LineFeedNo");
  auto* lineFeedRow = new QHBoxLayout(lineFeedBox_);
  lineFeedRow->addWidget(lineFeedYes_);
  lineFeedRow->addWidget(lineFeedNo_);
  lineFeedRow->addStretch();

  fileBox_ = new QGroupBox(this);
  auto* fileGrid = new QGridLayout(fileBox_);
  // Builds one labelled path row with a "..." button that runs Browse for that row's edit; typing
  // in the edit marks the dialog changed. The label and edit are written through the references,
  // so the members are set when each call returns.
  const auto fileRow = [&](QLabel*& label, QLineEdit*& edit, const char* name, const char* browseName, int row,
                           QGridLayout* grid, QWidget* owner) {
    label = new QLabel(owner);
    edit = new QLineEdit(owner);
    edit->setObjectName(name);
    edit->setMaxLength(255);
    label->setBuddy(edit);
    auto* browse = new QToolButton(owner);
    browse->setObjectName(browseName);
    browse->setText(QStringLiteral("..."));
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(browse, row, 2);
    QLineEdit* target = edit;
    connect(browse, &QToolButton::clicked, this, [this, target] { Browse(target); });
    connect(edit, &QLineEdit::textEdited, this, [this] { MarkChanged(); });
  };
  fileRow(headerLabel_, header_, "Header", "HeaderBrowse", 0, fileGrid, fileBox_);
  fileRow(bodyLabel_, body_, "Body", "BodyBrowse", 1, fileGrid, fileBox_);
  fileRow(trailerLabel_, trailer_, "Trailer", "TrailerBrowse", 2, fileGrid, fileBox_);

  auto* programGrid = new QGridLayout;
  // The program row uses the same builder but sits outside the file group, in its own grid below
  // it.
  fileRow(programLabel_, program_, "ProgramName", "ProgramBrowse", 0, programGrid, this);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(formatBox_);
  layout->addWidget(lineFeedBox_);
  layout->addWidget(fileBox_);
  layout->addLayout(programGrid);
  layout->addLayout(ButtonRow());

  // Each group keeps its two radio buttons mutually exclusive.
  auto* layoutGroup = new QButtonGroup(this);
  layoutGroup->addButton(csv_);
  layoutGroup->addButton(fixed_);
  auto* lineFeedGroup = new QButtonGroup(this);
  lineFeedGroup->addButton(lineFeedYes_);
  lineFeedGroup->addButton(lineFeedNo_);

  const auto changed = [this] {
    MarkChanged();
    UpdateEnabled();
  };
  // Checking one button of a pair unchecks the other, so the toggled signal of one button per pair
  // sees every switch.
  connect(csv_, &QRadioButton::toggled, this, changed);
  connect(lineFeedYes_, &QRadioButton::toggled, this, changed);
  // currentIndexChanged also fires on programmatic changes, as in Load and RetranslateUi, so the
  // enabled state and length limit follow every change; activated fires only on a user choice,
  // which also clears the old delimiter (a "," is no hex value) and marks the dialog changed.
  connect(delimiterKind_, &QComboBox::currentIndexChanged, this, &TFormEditDMS::UpdateEnabled);
  connect(delimiterKind_, &QComboBox::activated, this, [this, changed] {
    delimiter_->clear();
    changed();
  });
  connect(delimiter_, &QLineEdit::textEdited, this, changed);
  connect(length_, &QLineEdit::textEdited, this, changed);
  // Texts come first, so the combo has its items before UpdateEnabled reads its index.
  RetranslateUi();
  UpdateEnabled();
}

void TFormEditDMS::RetranslateUi() {
  TDetailDialog::RetranslateUi();
  setWindowTitle(tr("File Interface"));
  formatBox_->setTitle(tr("Format Type"));
  csv_->setText(tr("CSV"));
  // Refilling the combo loses its selection, so the index is kept and restored around the
  // translated items.
  const int kind = delimiterKind_->currentIndex();
  delimiterKind_->clear();
  delimiterKind_->addItems({tr("Character"), tr("TAB"), tr("Hex")});
  delimiterKind_->setCurrentIndex(kind);
  fixed_->setText(tr("Fixed Length"));
  lengthLabel_->setText(tr("Length"));
  bytesLabel_->setText(tr("bytes"));
  lineFeedBox_->setTitle(tr("Line Feed"));
  lineFeedYes_->setText(tr("Yes"));
  lineFeedNo_->setText(tr("No"));
  fileBox_->setTitle(tr("File Name"));
  headerLabel_->setText(tr("Header"));
  bodyLabel_->setText(tr("Body"));
  trailerLabel_->setText(tr("Trailer"));
  programLabel_->setText(tr("Program Name"));
}

// Reads the format first; on failure the data module's message is shown and the fields keep what
// they showed.
bool TFormEditDMS::Load(int no, const std::string& type) {
  const std::optional<TDmsFormat> f = dms_.Format(no);
  if (!f) return ReportFailure();
  no_ = no;
  type_ = type;
  (f->Layout == "0" ? csv_ : fixed_)->setChecked(true);
  delimiter_->clear();
  // The delimiter is shown in the form Store can read back: TAB as its own kind, a single byte
  // outside printable ASCII as two hex digits, anything else as text. A byte of 0x80 or above also
  // goes to hex, being below ' ' where char is signed and above '~' where it is not.
  if (f->Delimiter == "\t") {
    delimiterKind_->setCurrentIndex(kTab);
  } else if (f->Delimiter.size() == 1 && (f->Delimiter[0] < ' ' || f->Delimiter[0] > '~')) {
    char hex[3];
    // The cast keeps a high byte from printing as a negative number: byte 0x9C prints as "9C".
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(f->Delimiter[0]));
    // Setting the kind first lets UpdateEnabled raise the field's limit to 2 before the digits are
    // set, so "1F" is not cut to "1".
    delimiterKind_->setCurrentIndex(kHex);
    delimiter_->setText(QString::fromLatin1(hex));
  } else {
    delimiterKind_->setCurrentIndex(kCharacter);
    delimiter_->setText(Q(f->Delimiter));
  }
  // An absent record length leaves the field empty rather than showing 0.
  length_->setText(f->RecordLength ? QString::number(*f->RecordLength) : QString());
  (f->LineFeed ? lineFeedYes_ : lineFeedNo_)->setChecked(true);
  // Rows the format lacks must show empty, not the paths of the format shown before.
  for (QLineEdit* e : {header_, body_, trailer_, program_}) e->clear();
  const std::vector<TDmsFile> files = dms_.Files(no);
  // Kinds map to rows: H header, B body, T trailer, P program; only the first row of each kind is
  // shown.
  for (const auto& [kind, edit] : {std::pair{"H", header_}, {"B", body_}, {"T", trailer_}, {"P", program_}}) {
    const auto it = std::find_if(files.begin(), files.end(), [&](const TDmsFile& x) { return x.Kind == kind; });
    if (it != files.end()) edit->setText(Q(it->Path));
  }
  // The setChecked calls above can emit toggled, which marks the dialog changed, so the mark is
  // cleared only after every field is set.
  MarkStored();
  UpdateEnabled();
  return true;
}

// Delimiter fields apply only to CSV and the length only to fixed length; the delimiter edit is
// also off for TAB, which needs no text, and takes two characters for hex and one otherwise.
void TFormEditDMS::UpdateEnabled() {
  const bool csv = csv_->isChecked();
  delimiterKind_->setEnabled(csv);
  delimiter_->setEnabled(csv && delimiterKind_->currentIndex() != kTab);
  delimiter_->setMaxLength(delimiterKind_->currentIndex() == kHex ? 2 : 1);
  length_->setEnabled(fixed_->isChecked());
}

bool TFormEditDMS::Store() {
  // The format is read as stored first, so its fields this dialog does not show are kept; a failed
  // read has already shown its message.
  std::optional<TDmsFormat> f = StoredFormat();
  if (!f) return false;
  const std::string delimiterCaption = TranslatedText(kChecks, "Delimiter");
  const std::string lengthCaption = TranslatedText(kChecks, "Fixed Length");
  if (csv_->isChecked()) {
    const QString text = delimiter_->text();
    const int kind = delimiterKind_->currentIndex();
    // TAB ignores whatever the edit holds.
    if (kind == kTab) {
      f->Delimiter = "\t";
    } else if (text.isEmpty()) {
      return Warn(kPleaseInput, delimiterCaption, delimiter_);
    } else if (kind == kHex) {
      // Two hexadecimal digits; the NUL character cannot be a delimiter of a text file.
      if (text.size() < 2 || !IsHexDigit(text[0]) || !IsHexDigit(text[1]) || text.left(2).toInt(nullptr, 16) == 0)
        return Warn(kInvalidValue, delimiterCaption, delimiter_);
      // The two digits become one byte: "1F" gives 31, stored as byte 0x1F, which Load shows as
      // "1F" again.
      f->Delimiter = std::string(1, static_cast<char>(text.left(2).toInt(nullptr, 16)));
    } else {
      // One character of the ASCII range: the delimiter is one byte of the written files.
      if (text[0] < u' ' || text[0] > u'~') return Warn(kInvalidValue, delimiterCaption, delimiter_);
      // Only the first character is kept; inside the checked range it converts to exactly one
      // byte.
      f->Delimiter = text.left(1).toStdString();
    }
    // Only layout and delimiter change here; a record length already stored stays in the format.
    f->Layout = "0";
  } else {
    // Surrounding spaces are dropped; "abc" fails toInt and "0" is below 1, both giving the
    // numeric message.
    const QString text = length_->text().trimmed();
    if (text.isEmpty()) return Warn(kPleaseInput, lengthCaption, length_);
    bool ok = false;
    const int length = text.toInt(&ok);
    if (!ok || length < 1) return Warn(kBadNumber, lengthCaption, length_);
    f->Layout = "1";
    f->RecordLength = length;
  }
  // Every check runs before any file row is touched, so a warning leaves nothing half changed;
  // header, trailer and program may stay empty.
  if (body_->text().trimmed().isEmpty()) return Warn(kPleaseInput, tr("Body").toStdString(), body_);
  f->LineFeed = lineFeedYes_->isChecked();

  // Each named file replaces the path of its row, or becomes a new row; an emptied one goes.
  std::vector<TDmsFile> files = dms_.Files(no_);
  // Same kind-to-edit pairs as in Load.
  for (const auto& [kind, edit] : {std::pair{"H", header_}, {"B", body_}, {"T", trailer_}, {"P", program_}}) {
    const std::string path = edit->text().trimmed().toStdString();
    const auto it = std::find_if(files.begin(), files.end(), [&](const TDmsFile& x) { return x.Kind == kind; });
    if (path.empty()) {
      // Every row of the kind goes, not only the first.
      std::erase_if(files, [&](const TDmsFile& x) { return x.Kind == kind; });
    } else if (it != files.end()) {
      it->Path = path;
    } else {
      files.push_back(TDmsFile{kind, 1, path, {}});
    }
  }
  // On failure the change mark stays set, as nothing was saved.
  if (!dms_.SaveSetup(*f, files)) return ReportFailure();
  MarkStored();
  return true;
}

QString TFormEditDMS::ChooseFile(const QString& current) {
  // QFileInfo resolves a relative path against the working directory; an empty field lets the
  // dialog pick its own start folder.
  const QString folder = current.isEmpty() ? QString() : QFileInfo(current).absolutePath();
  // A transfer file need not exist yet; choosing one that does replaces nothing now.
  return QFileDialog::getSaveFileName(this, QString(), folder, tr("All Files (*)"), nullptr,
                                      QFileDialog::DontConfirmOverwrite);
}

void TFormEditDMS::Browse(QLineEdit* edit) {
  const QString file = ChooseFile(edit->text().trimmed());
  // An empty result means the dialog was cancelled; the field keeps its text.
  if (file.isEmpty()) return;
  // setText emits no textEdited, so the change is marked here.
  edit->setText(file);
  MarkChanged();
}

}  // namespace tarvo
