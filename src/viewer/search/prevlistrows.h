// The rows of the history and bookmark list: its columns by mode and market, the texts of each
// row as the list shows them, and the keys that "&Open" and "Delete" read back from a row (the
// hidden columns, width 0, carry the catalogue and customer numbers). Qt Core only.
#pragma once

#include "viewer/startup/bookmarks.h"
#include "viewer/startup/history.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace tarvo {

enum class TPrevListMode { History, Bookmarks };

// The layout of the list: column widths in order, and where the values for opening sit (-1 when
// the layout has no such column).
struct TPrevListLayout {
  std::vector<int> Widths;
  int Vin = -1, Category = -1, Plate = -1, CustomerNo = -1, CatalogNo = -1;
  int Section = -1, Figure = -1;
};

// History outside the home market: No, VIN, License Plate #, Customer, Model Name, Creation Date,
// catalogue number, customer number. History in the home market: No, VIN, Model Category, Model
// Name, Creation Date, catalogue number. Bookmarks: No, Model Name, Section No, Div., Bookmark
// Name, Date, catalogue number.
TPrevListLayout PrevListLayout(TPrevListMode mode, bool homeMarket);

// Row number as the list writes it: "%3d".
QString RowNumberText(int number);

// The time of a history record (XC26MKTM as stored): "yy/MM/dd HH:mm:ss" in the home market,
// elsewhere the system's short date format, a blank and the time; the stored text when it is no
// time.
QString HistoryTimeText(const std::string& stored, bool homeMarket);

// One row of texts per record, numbered from 1, in the columns of the layout.
std::vector<QStringList> HistoryTexts(const std::vector<THistoryRow>& rows, bool homeMarket);
std::vector<QStringList> BookmarkTexts(const std::vector<TBookmarkRow>& rows);

// The section key of a bookmark: the section formatted "%-6.6s" (padded with blanks or cut).
std::string SectionKey(const QString& section);

// The model/category of a history row for reopening: the history form with every "-" removed.
std::string CategoryKey(const QString& historyCategory);

// Numbers the rows again from 1 in column 0 ("%3d").
void Renumber(std::vector<QStringList>& rows);

}  // namespace tarvo
