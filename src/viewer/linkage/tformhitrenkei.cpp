/*
 * Runs the linkage screen: the vehicle from the command line, then the part results that
 * TDataHitRenkei reads for the requests, shown in a grid. Rows adapts those results to the grid,
 * treating adjacent rows with the same ReqNo as one request and passing ticks back to the data.
 * Open resolves the vehicle and then calls ShowRequests, which reads the data and fills the grid.
 * Cell buttons open the choice dialog or send the request's sections to the illustration screen
 * through the router. OK writes the answer, starts the dealer program detached and emits Finished,
 * and Cancel emits Finished without writing.
 */
#include "viewer/linkage/tformhitrenkei.h"

#include "common/grid/gridmodel.h"
#include "common/grid/gridsource.h"
#include "common/grid/gridview.h"
#include "common/appenv.h"
#include "common/messages.h"
#include "platform/process.h"
#include "platform/text.h"
#include "viewer/core/displayforms.h"
#include "viewer/core/partsrec.h"
#include "viewer/core/screenrouter.h"
#include "viewer/linkage/tdatahitrenkei.h"
#include "viewer/linkage/tformtransferhistory.h"
#include "viewer/startup/startmode.h"
#include "viewer/startup/tdatatop.h"
#include "viewer/startup/vehicle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace tarvo {

namespace {

constexpr const char* kContext = "TFormHitRenkei";
constexpr const char* kDealerProgram = "QK49RC70.EXE";

// The order of these values indexes both the column list given to the model and the cells returned
// by Rows::Cell, so both must change together.
enum Column { cTick, cReqNo, cPartCode, cSecNo, cSecName, cDcode, cName, cPartNo, cTransfer, cIllust, cCount };

// Only these supersession types get a button in the transfer column.
bool TransferType(const std::string& type) { return type == "C" || type == "CG" || type == "G"; }

}  // namespace

// The result rows as the grid shows them; the clerk's ticks go to the linkage data.
class TFormHitRenkei::Rows : public TGridSource {
public:
  explicit Rows(TDataHitRenkei& data) : data_(data) {}
  int RowCount() const override { return static_cast<int>(data_.Results().size()); }
  // With ReqNos 7, 7, 9, rows 0 and 2 are first rows and row 1 is not.
  bool FirstOfRequest(int row) const { return row == 0 || At(row - 1).ReqNo != At(row).ReqNo; }
  // The first row of the request of `row`.
  int RequestStart(int row) const {
    while (!FirstOfRequest(row)) --row;
    return row;
  }
  // The number of rows of the request that starts at `row`.
  int RequestRows(int row) const {
    // Counts forward to the next first row or the end, so with ReqNos 7, 7, 9, RequestRows(0) is 2
    // and RequestRows(2) is 1.
    int end = row + 1;
    while (end < RowCount() && !FirstOfRequest(end)) ++end;
    return end - row;
  }
  bool RequestHasParts(int row) const {
    for (int r = RequestStart(row); r < RowCount() && At(r).ReqNo == At(row).ReqNo; ++r)
      if (At(r).Kind != "E") return true;
    return false;
  }
  TGridCell Cell(int row, int column) const override {
    const TRenkei& r = At(row);
    const bool first = FirstOfRequest(row);
    // Section number and name appear only where the section changes or a request starts, so each
    // run of one section shows them once.
    const bool newSection = first || At(row - 1).SecNo != r.SecNo;
    const bool noPart = r.Kind == "E";
    switch (column) {
      case cTick:
        // Rows of kind "E" have no part: they get no tick box here, and SetTicked refuses them.
        if (noPart) return {};
        return {.tick = r.Checked};
      case cReqNo:
        return {.text = first ? QString::number(r.ReqNo) : QString()};
      case cPartCode:
        return {.text = first ? QString::fromStdString(r.PartCode) : QString()};
      case cSecNo:
        return {.text = newSection ? QString::fromStdString(r.SecNo) : QString()};
      case cSecName:
        return {.text = newSection ? QString::fromStdString(r.SecName) : QString()};
      case cDcode:
        return {.text = noPart ? QString() : QString::fromStdString(DCodeDisplay(r.Dcode))};
      case cName:
        return {.text = QString::fromStdString(r.PartsName)};
      case cPartNo:
        // Only part rows go through PartNumberDisplay; an "E" row shows PartsNo as stored.
        return {.text = QString::fromStdString(noPart ? r.PartsNo : PartNumberDisplay(r.PartsNo))};
      case cTransfer:
        return {.button = !noPart && TransferType(r.SSType) ? QString::fromStdString(r.SSType) : QString()};
      case cIllust:
        // one button over all the rows of the request
        if (!first) return {};
        // The first row carries a span over all rows of its request, and its button appears only
        // when the request has at least one part.
        return {.button = RequestHasParts(row) ? QStringLiteral("ｲﾗｽﾄ") : QString(), .rowSpan = RequestRows(row)};
      default:
        return {};
    }
  }
  bool SetTicked(int row, bool ticked) override {
    // Returning false tells the grid that the tick was not taken.
    if (At(row).Kind == "E") return false;
    data_.SetChecked(static_cast<std::size_t>(row), ticked);
    return true;
  }
  const TRenkei& At(int row) const { return data_.Results().at(static_cast<std::size_t>(row)); }

private:
  TDataHitRenkei& data_;
};

TFormHitRenkei::TFormHitRenkei(TDataTop& top, TDataHitRenkei& data, TScreenRouter& router, QWidget* parent)
    : Retranslating<QWidget>(parent), top_(top), data_(data), router_(router), rows_(std::make_unique<Rows>(data)) {
  setObjectName(QStringLiteral("FormHitRenkei"));
  VinLabel = new QLabel(this);
  VinLabel->setObjectName(QStringLiteral("VinLabel"));
  wVin = new QLabel(this);
  wVin->setObjectName(QStringLiteral("wVin"));
  wVin->setTextInteractionFlags(Qt::TextSelectableByMouse);

  model_ = new TGridModel(this);
  const TGridColumn right{.width = 30, .align = Qt::AlignRight | Qt::AlignVCenter};
  model_->SetColumns({{.width = 20},
                      right,
                      {.header = QStringLiteral("部品ｺｰﾄﾞ"), .width = 64},
                      {.header = QStringLiteral("ｾｸｼｮﾝNo"), .width = 64},
                      {.header = QStringLiteral("ｾｸｼｮﾝ名"), .width = 150},
                      {.header = QStringLiteral("品名ｺｰﾄﾞ"), .width = 64},
                      {.header = QStringLiteral("品名"), .width = 120},
                      {.header = QStringLiteral("部品番号"), .width = 120},
                      {.header = QStringLiteral("振替"), .width = 40},
                      {.header = QStringLiteral("ｲﾗｽﾄ確認"), .width = 76}});
  Grid = new TGridView(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->SetGridModel(model_);
  connect(Grid, &TGridView::CellButtonClicked, this, &TFormHitRenkei::CellButton);

  AICBtn = new QPushButton(this);
  AICBtn->setObjectName(QStringLiteral("AICBtn"));
  AICBtn->setEnabled(false);
  OKBtn = new QPushButton(this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  connect(AICBtn, &QPushButton::clicked, this, [this] { router_.ShowAicWindow(); });
  connect(OKBtn, &QPushButton::clicked, this, &TFormHitRenkei::Ok);
  connect(CancelBtn, &QPushButton::clicked, this, &TFormHitRenkei::Cancel);

  auto* top1 = new QHBoxLayout;
  top1->addWidget(VinLabel);
  top1->addWidget(wVin, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(AICBtn);
  bottom->addStretch();
  bottom->addWidget(OKBtn);
  bottom->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top1);
  layout->addWidget(Grid, 1);
  layout->addLayout(bottom);
  RetranslateUi();
}

// The model is a child object that is destroyed after rows_, so it is detached here and never
// reads a destroyed Rows.
TFormHitRenkei::~TFormHitRenkei() { model_->SetSource(nullptr); }

void TFormHitRenkei::RetranslateUi() {
  VinLabel->setText(QStringLiteral("VIN : "));
  AICBtn->setText(tr("Vehicle Information"));
  OKBtn->setText(tr("OK"));
  CancelBtn->setText(tr("Cancel"));
}

void TFormHitRenkei::Open() {
  AICBtn->setEnabled(false);
  const auto& args = top_.Start().Args();
  TVehicleInput in;
  if (args.size() > 1) in.Vds = QString::fromStdString(args[1]).toUpper().toStdString();
  // In VIN field mode, the third argument is ignored and the VIN comes from the second argument
  // alone.
  if (!top_.Env().VinFieldMode && args.size() > 2) in.Serial = QString::fromStdString(args[2]).toUpper().toStdString();
  in.VdsModified = in.SerialModified = true;
  vehicleFound_ = false;
  try {
    // An empty VDS counts as not found without calling ResolveVehicle. After an exception, its
    // text is shown and the not-found message below follows as well.
    vehicleFound_ = !in.Vds.empty() && top_.ResolveVehicle(in, false);
  } catch (const std::exception& e) {
    ShowMessage(MsgKind::Error, "", e.what());
  }
  if (!vehicleFound_) {
    ShowTranslated(MsgKind::Error, MsgButtons::Ok, kContext,
                   QT_TRANSLATE_NOOP("TFormHitRenkei", "The specified VIN does not exist."));
    return;
  }
  const std::string vin = in.Vds + in.Serial;
  const std::string head(platform::Trim(std::string_view(vin).substr(0, 9)));
  // head holds the first 9 characters and tail the last 8, each trimmed. A 17-character VIN gives
  // characters 1–9 and 10–17, and a VIN of 8 characters or fewer appears whole as tail.
  const std::string tail(platform::Trim(std::string_view(vin).substr(vin.size() > 8 ? vin.size() - 8 : 0)));
  const QString caption =
      QStringLiteral("VIN:%1-%2 - ").arg(QString::fromStdString(head), QString::fromStdString(tail)) +
      QString::fromStdString(top_.Vehicle().Job().DisplayName);
  setWindowTitle(caption);
  wVin->setText(QString::fromStdString(vin));
  ShowRequests();
}

void TFormHitRenkei::ShowRequests() {
  // This flag makes WriteAnswer take the path with a vehicle.
  vehicleFound_ = true;
  std::string error;
  bool read = false;
  try {
    read = data_.ReadRequests(&error);
  } catch (const std::exception& e) {
    error = e.what();
  }
  // Both a false return and an exception end here with the error text, and the grid is emptied.
  if (!read) {
    ClearGrid();
    ShowMessage(MsgKind::Error, "", error);
    return;
  }
  data_.TickSingleRows();
  FillGrid();
  AICBtn->setEnabled(true);
}

void TFormHitRenkei::FillGrid() {
  // ClearGrid detaches the source, so each fill attaches it again before Reload rereads the rows.
  model_->SetSource(rows_.get());
  model_->Reload();
  if (model_->Rows() > 0) Grid->SelectRow(0);
}

void TFormHitRenkei::ClearGrid() { model_->SetSource(nullptr); }

void TFormHitRenkei::CellButton(int row, int column) {
  if (column == cTransfer)
    ShowChoices(row);
  else if (column == cIllust)
    ShowIllustration(row);
}

void TFormHitRenkei::ShowChoices(int row) {
  const auto r = static_cast<std::size_t>(row);
  std::vector<TLinkageChoice> choices;
  try {
    choices = data_.ListChoices(r);
  } catch (const std::exception& e) {
    ShowMessage(MsgKind::Error, "", e.what());
    return;
  }
  // This is set only when TransferChoices returned normally. The dialog is accepted even when the
  // transfer threw, so the result of RunChoices could not tell the two cases apart.
  bool transferred = false;
  TFormTransferHistory::RunChoices(this, choices, [&](const std::vector<TLinkageChoice>& ticked) {
    try {
      data_.TransferChoices(r, ticked);
      transferred = true;
    } catch (const std::exception& e) {
      ShowMessage(MsgKind::Error, "", e.what());
    }
  });
  if (transferred) FillGrid();
}

void TFormHitRenkei::ShowIllustration(int row) {
  // The request is taken from the first row of whatever row was clicked.
  const int start = rows_->RequestStart(row);
  const std::int64_t request = rows_->At(start).ReqNo;
  data_.SetIllustrationRequest(request);
  // One entry per run of rows of the same section, with the D-codes of the run.
  std::vector<std::pair<std::string, std::string>> sections;
  const int count = rows_->RowCount();
  for (int i = start; i < count && rows_->At(i).ReqNo == request; ++i) {
    const TRenkei& r = rows_->At(i);
    if (r.Kind == "E") continue;
    // A new entry starts whenever SecNo differs from the last entry, so sections A, B, A give
    // three entries.
    if (sections.empty() || sections.back().first != r.SecNo) sections.emplace_back(r.SecNo, std::string());
    std::string& dcodes = sections.back().second;
    bool contained = false;
    // Splits dcodes on ';' and compares each non-empty piece with r.Dcode. With dcodes "A1;B2" and
    // Dcode "B2", the pieces at 0–2 and 3–5 are checked and the second matches; at then becomes 6
    // and the loop ends.
    for (std::size_t at = 0; at <= dcodes.size();) {
      const std::size_t end = std::min(dcodes.find(';', at), dcodes.size());
      if (dcodes.compare(at, end - at, r.Dcode) == 0 && end > at) contained = true;
      at = end + 1;
    }
    // Codes are joined in first-seen order, so D-codes A1, B2, A1 within one section give "A1;B2".
    if (!contained) dcodes += (dcodes.empty() ? "" : ";") + r.Dcode;
  }
  // A request whose rows are all of kind "E" opens nothing.
  if (!sections.empty()) router_.ShowLinkageIllustration(sections);
}

void TFormHitRenkei::TakeIllustrationSelection(const TPartsRec& s) {
  // The data reports whether the selection changed anything; since the changed row is not known
  // here, every row is redrawn.
  if (data_.TakeIllustrationSelection(s.SecNo, s.Dcode, s.Num, s.CatPartsNo, s.PartsNo))
    model_->RowsChanged(0, model_->Rows() - 1);
}

bool TFormHitRenkei::WriteAnswer() {
  std::string error;
  bool written = false;
  try {
    written = vehicleFound_ ? data_.WriteAnswer(&error) : data_.WriteAnswerWithoutVehicle(&error);
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (!written) ShowMessage(MsgKind::Error, "", error);
  return written;
}

void TFormHitRenkei::Ok() {
  if (finishing_) return;
  // No second answer while the first is written and the dealer program starts.
  finishing_ = true;
  OKBtn->setEnabled(false);
  CancelBtn->setEnabled(false);
  if (WriteAnswer()) {
    if (platform::StartDetached(kDealerProgram, {})) {
      emit Finished();
      return;
    }
    // The answer file has already been written at this point, and the buttons come back so OK can
    // be tried again.
    ShowTranslated(MsgKind::Error, MsgButtons::Ok, "TFormTop", QT_TRANSLATE_NOOP("TFormTop", "Startup error"));
  }
  finishing_ = false;
  OKBtn->setEnabled(true);
  CancelBtn->setEnabled(true);
}

void TFormHitRenkei::Cancel() {
  if (finishing_) return;
  // Cancel writes no answer and leaves both buttons disabled, since Finished ends the viewer.
  finishing_ = true;
  OKBtn->setEnabled(false);
  CancelBtn->setEnabled(false);
  emit Finished();
}

}  // namespace tarvo
