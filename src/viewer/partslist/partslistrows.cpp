/*
 * Feeds the parts list grid with cells built from the data module's lines and writes typed
 * quantities and prices back into them. Lines are read through the data module on every call. The
 * ticks are kept here in a char vector indexed by row, which LineInserted, LineRemoved and Reset
 * keep aligned with the lines.
 */
#include "viewer/partslist/partslistrows.h"

#include "common/messages.h"
#include "viewer/core/moneytext.h"
#include "viewer/core/displayforms.h"
#include "viewer/partslist/tdatapartslist.h"
#include "viewer/partslist/typedprice.h"
#include "platform/qtext.h"

#include <QStringList>

#include <algorithm>
#include <cstdint>

namespace tarvo {

namespace {

QString MoneyQ(Money m) { return Q(MoneyText(m)); }

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;

// "P", "S", "M" joined by "/".
QString Marks(const TPartsRec& l) {
  // The order is fixed as P, S, M; for example a parts bulletin plus a memo gives "P/M", and no
  // marks give an empty string.
  QStringList m;
  if (l.PartsBltn) m << QStringLiteral("P");
  if (l.SvcBltn) m << QStringLiteral("S");
  if (l.MemoFlag) m << QStringLiteral("M");
  return m.join(u'/');
}

}  // namespace

std::vector<TGridColumn> PartsListColumns(bool homeMarket, int currencyDecimals) {
  // Outside the home market both flag columns get width 0, which hides them while the column
  // indices stay the same.
  const int flags = homeMarket ? 24 : 0;
  return {
      {.width = 280, .align = kLeft, .headerAlign = kCentre},
      {.width = 62, .align = kRight, .headerAlign = kCentre, .edit = TGridEdit::Digits, .maxLength = 4},
      {.width = flags, .align = kCentre, .headerAlign = kCentre},
      {.width = flags, .align = kCentre, .headerAlign = kCentre},
      {.width = 50, .align = kCentre, .headerAlign = kCentre},
      {.width = 98, .align = kCentre, .headerAlign = kCentre},
      {.width = 84,
       .align = kRight,
       .headerAlign = kCentre,
       .edit = TGridEdit::Decimal,
       .maxLength = PriceInputMaxLength(currencyDecimals),
       .decimals = currencyDecimals},
      {.width = 84, .align = kRight, .headerAlign = kCentre},
      {.width = 480, .align = kLeft, .headerAlign = kLeft},
  };
}

QString TPartsListRows::PartText(const std::string& dcode, const std::string& name, const std::string& partNo) {
  std::string first = DCodeDisplay(dcode);
  // Pads the D-code to 7 bytes with blanks and keeps a longer one whole; for example "AB" gets
  // five blanks before the separating blank.
  if (first.size() < 7) first.append(7 - first.size(), ' ');
  return Q(first + " " + name + "\n   " + PartNumberDisplay(partNo));
}

int TPartsListRows::RowCount() const { return data_.Count(); }

TGridCell TPartsListRows::Cell(int row, int column) const {
  const TPartsRec& l = data_.Lines().at(static_cast<std::size_t>(row));
  TGridCell cell;
  // Row 0 is white, row 1 green, and so on alternately.
  cell.background = row % 2 == 1 ? kPartsListGreen : kPartsListWhite;
  // The supersession button and the notes text appear only on lines whose type is active.
  const bool active = TDataPartsList::IsActiveType(l.SSType, l.NoSS);
  switch (column) {
    case kColPart:
      cell.tick = Ticked(row);
      cell.text = PartText(l.Dcode, l.PartsName, l.PartsNo);
      break;
    case kColNum:
      cell.text = QString::number(l.Num);
      break;
    case kColACSF:
      cell.text = Q(l.ACSF);
      break;
    case kColACHF:
      cell.text = Q(l.ACHF);
      break;
    case kColSS:
      if (active) cell.button = Q(l.SSType);
      break;
    case kColInfo:
      cell.button = Marks(l);
      break;
    case kColPrice:
      cell.text = MoneyQ(l.Price);
      break;
    case kColAmount:
      // For example a unit price of 1200 with quantity 3 shows 3600.
      cell.text = MoneyQ(l.Price * l.Num);
      break;
    case kColNotes:
      if (active) cell.text = Q(data_.SSTypeName(l.SSType));
      break;
    default:
      break;
  }
  return cell;
}

bool TPartsListRows::SetTicked(int row, bool ticked) {
  // ticked_ can be shorter than the lines until Reset resizes it, so rows outside it are refused.
  if (row < 0 || row >= static_cast<int>(ticked_.size())) return false;
  ticked_[static_cast<std::size_t>(row)] = ticked;
  return true;
}

bool TPartsListRows::SetText(int row, int column, const QString& text) {
  if (row < 0 || row >= data_.Count()) return false;
  TPartsRec& l = data_.Lines()[static_cast<std::size_t>(row)];
  if (column == kColNum) {
    // An empty field sets 0, and toInt also yields 0 for text it cannot parse.
    l.Num = static_cast<std::int16_t>(text.isEmpty() ? 0 : text.toInt());
  } else if (column == kColPrice) {
    const TTypedPrice price = ReadTypedPrice(text, MoneyDecimals());
    // Any status other than Ok shows the message naming priceCaption_, leaves the price as it was
    // and skips the edited callback.
    if (price.Status != TPriceInput::Ok) {
      InformTranslated("TFormPartsAdd", QT_TRANSLATE_NOOP("TFormPartsAdd", "Value of field \"%s\" is out of range"),
                       priceCaption_.toStdString());
      return false;
    }
    l.Price = price.Value;
  } else {
    // Only the quantity and price columns accept typing.
    return false;
  }
  if (edited_) edited_();
  return true;
}

void TPartsListRows::LineInserted(int position) {
  // Clamping makes a position past the end append and a negative one prepend.
  position = std::clamp(position, 0, static_cast<int>(ticked_.size()));
  ticked_.insert(ticked_.begin() + position, 0);
}

void TPartsListRows::LineRemoved(int position) {
  if (position >= 0 && position < static_cast<int>(ticked_.size())) ticked_.erase(ticked_.begin() + position);
}

void TPartsListRows::Reset(bool untickAll) {
  if (untickAll) ticked_.clear();
  // Without untickAll the ticks keep their positions: growing adds unticked rows and shrinking
  // drops the last ones.
  ticked_.resize(static_cast<std::size_t>(data_.Count()), 0);
}

bool TPartsListRows::Ticked(int row) const {
  return row >= 0 && row < static_cast<int>(ticked_.size()) && ticked_[static_cast<std::size_t>(row)];
}

std::vector<int> TPartsListRows::TickedRows() const {
  std::vector<int> rows;
  for (int r = 0; r < static_cast<int>(ticked_.size()); ++r)
    if (ticked_[static_cast<std::size_t>(r)]) rows.push_back(r);
  return rows;
}

void TPartsListRows::TickAll() { std::fill(ticked_.begin(), ticked_.end(), 1); }

}  // namespace tarvo
