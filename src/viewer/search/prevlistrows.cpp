/*
 * Builds the column layout and the row texts of the history and bookmark list, and the keys read
 * back from a row. PrevListLayout picks the widths for each mode and market and records the column
 * that holds each opening value. HistoryTexts and BookmarkTexts fill their rows in the same column
 * order, so a change to one must be matched in the other. Renumber rewrites column 0 with the same
 * "%3d" text the builders use.
 */
#include "viewer/search/prevlistrows.h"

#include "viewer/core/vehiclecodes.h"
#include "platform/qtext.h"

#include <QDateTime>
#include <QLocale>

namespace tarvo {

namespace {
}  // namespace

TPrevListLayout PrevListLayout(TPrevListMode mode, bool homeMarket) {
  TPrevListLayout l;
  if (mode == TPrevListMode::Bookmarks) {
    // Seven widths for the seven texts of BookmarkTexts; the last, width 0, is the hidden
    // catalogue number at index 6.
    l.Widths = {38, 212, 90, 78, 210, 144, 0};
    l.Section = 2;
    l.Figure = 3;
    l.CatalogNo = 6;
  } else if (homeMarket) {
    // Six columns, matching the home-market row of HistoryTexts; the catalogue number at index 5
    // is hidden.
    l.Widths = {38, 170, 120, 298, 146, 0};
    l.Vin = 1;
    l.Category = 2;
    l.CatalogNo = 5;
  } else {
    // Eight columns matching the other history row; the catalogue and customer numbers at 6 and 7
    // are hidden.
    l.Widths = {38, 170, 128, 120, 168, 148, 0, 0};
    l.Vin = 1;
    l.Plate = 2;
    l.CatalogNo = 6;
    l.CustomerNo = 7;
  }
  return l;
}

// Right-aligned in three places: 7 gives "  7" and 100 gives "100"; larger numbers simply widen
// the text.
QString RowNumberText(int number) { return QString::asprintf("%3d", number); }

QString HistoryTimeText(const std::string& stored, bool homeMarket) {
  const QString s = Q(stored);
  // Tries the stored form with milliseconds first, then the same form without them.
  QDateTime t = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
  if (!t.isValid()) t = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  // Text that parses in neither form is shown exactly as stored.
  if (!t.isValid()) return s;
  if (homeMarket) return t.toString(QStringLiteral("yy/MM/dd HH:mm:ss"));
  // Outside the home market the date follows the system locale's short format, while the time
  // stays fixed at HH:mm:ss.
  return QLocale::system().toString(t.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
         t.time().toString(QStringLiteral("HH:mm:ss"));
}

std::vector<QStringList> HistoryTexts(const std::vector<THistoryRow>& rows, bool homeMarket) {
  std::vector<QStringList> out;
  out.reserve(rows.size());
  int n = 0;
  for (const THistoryRow& r : rows) {
    const QString no = RowNumberText(++n);
    const QString time = HistoryTimeText(r.Time, homeMarket);
    if (homeMarket) {
      out.push_back({no, Q(r.Vin), Q(HistoryCategoryDisplay(r.Category)), Q(r.DisplayName), time, Q(r.CatalogNo)});
    } else {
      // The customer text is empty only when both names are empty; with one name it keeps the
      // separating blank, so a last name "AB" alone gives "AB ".
      const QString customer =
          r.LastName.empty() && r.FirstName.empty() ? QString() : Q(r.LastName + " " + r.FirstName);
      out.push_back(
          {no, Q(r.Vin), Q(r.LicensePlate), customer, Q(r.DisplayName), time, Q(r.CatalogNo), Q(r.CustomerNo)});
    }
  }
  return out;
}

std::vector<QStringList> BookmarkTexts(const std::vector<TBookmarkRow>& rows) {
  std::vector<QStringList> out;
  out.reserve(rows.size());
  int n = 0;
  for (const TBookmarkRow& r : rows)
    out.push_back(
        {RowNumberText(++n), Q(r.DisplayName), Q(r.Section), Q(r.Figure), Q(r.Note), Q(r.Time), Q(r.CatalogNo)});
  return out;
}

std::string SectionKey(const QString& section) {
  // toLatin1 replaces characters outside Latin-1 with '?'; the result is always six characters,
  // e.g. "AB" gives "AB" plus four blanks and "ABCDEFGH" gives "ABCDEF".
  return QString::asprintf("%-6.6s", section.toLatin1().constData()).toStdString();
}

std::string CategoryKey(const QString& historyCategory) {
  QString s = historyCategory;
  // remove works on the copy s, so the argument is unchanged; e.g. "AB-12" gives "AB12".
  return s.remove(QLatin1Char('-')).toStdString();
}

void Renumber(std::vector<QStringList>& rows) {
  int n = 0;
  for (QStringList& r : rows)
    if (!r.isEmpty()) r[0] = RowNumberText(++n);
}

}  // namespace tarvo
