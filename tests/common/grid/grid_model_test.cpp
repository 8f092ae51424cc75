// The grid model and its visible-rows filter: folding shows and hides rows without rebuilding
// them, ticks and typed quantities go through the data module's source, cells reach the view
// through roles.
#include "common/grid/gridmodel.h"
#include "common/grid/gridroles.h"
#include "common/grid/gridvisiblerows.h"
#include "sample_rows.h"

#include <QLocale>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tarvo {
namespace {

using test::SampleRows;

// The model reads SampleRows through a pointer and the filter reads the model. The members are
// destroyed in reverse order, filter first and rows last, so no pointer outlives its target.
struct Grid {
  Grid() {
    model.SetColumns(test::SampleColumns());
    model.SetSource(&rows);
    visible.SetGrid(&model);
  }
  // The model rows the filter shows, in order.
  std::vector<int> Shown() const {
    std::vector<int> v;
    // ModelRow maps a filter row back to its model row, so the result is in model numbering.
    for (int i = 0; i < visible.rowCount(); ++i) v.push_back(visible.ModelRow(visible.index(i, 0)));
    return v;
  }
  SampleRows rows;
  TGridModel model;
  TGridVisibleRows visible;
};

using Rows = std::vector<int>;

TEST(GridModel, FoldingChangesVisibilityOnly) {
  Grid g;
  EXPECT_EQ(g.Shown(), (Rows{0, 3}));  // groups start folded
  QSignalSpy resets(&g.model, &QAbstractItemModel::modelReset);
  QSignalSpy removed(&g.model, &QAbstractItemModel::rowsRemoved);
  QSignalSpy inserted(&g.model, &QAbstractItemModel::rowsInserted);
  QSignalSpy layouts(&g.model, &QAbstractItemModel::layoutChanged);
  // Any row change would move or invalidate a persistent index, so its unchanged row and text show
  // that folding stayed in the filter.
  const QPersistentModelIndex kept = g.model.index(5, 1);

  g.model.SetFolded(3, false);
  EXPECT_EQ(g.Shown(), (Rows{0, 3, 4, 5, 6}));
  EXPECT_FALSE(g.model.IsFolded(3));
  g.model.SetFolded(0, false);
  EXPECT_EQ(g.Shown(), (Rows{0, 1, 2, 3, 4, 5, 6}));
  g.model.SetFolded(3, true);
  EXPECT_EQ(g.Shown(), (Rows{0, 1, 2, 3}));
  g.model.SetFolded(3, false);
  // Row 4 is a line, not a group, so folding it neither changes the view nor reaches the source.
  g.model.SetFolded(4, true);  // no group row: nothing
  EXPECT_EQ(g.Shown(), (Rows{0, 1, 2, 3, 4, 5, 6}));
  // Only unfolding reaches the source: 3, then 0, then 3 again after it was folded; the fold calls
  // leave no trace.
  EXPECT_EQ(g.rows.unfolded, (Rows{3, 0, 3}));  // the source hears each unfolding

  // the model's rows never moved
  EXPECT_EQ(resets.count() + removed.count() + inserted.count() + layouts.count(), 0);
  EXPECT_EQ(kept.row(), 5);
  EXPECT_EQ(kept.data().toString(), "NOTE");

  g.model.SetAllFolded(true);
  EXPECT_EQ(g.Shown(), (Rows{0, 3}));
  g.model.SetAllFolded(false);
  // Unfolding everything shows every sample row.
  EXPECT_EQ(g.Shown().size(), g.rows.lines.size());
}

TEST(GridModel, TickedLinesStayWhenTheirGroupFolds) {
  Grid g;
  // Unticking hides the line again, together with the row that came with it.
  EXPECT_TRUE(g.model.SetTicked(4, true));  // ticked while folded: shown with its note
  EXPECT_EQ(g.Shown(), (Rows{0, 3, 4, 5}));
  EXPECT_EQ(g.model.index(4, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
  // Unticking through setData with the check role behaves as SetTicked does.
  EXPECT_TRUE(g.model.setData(g.model.index(4, 0), Qt::Unchecked, Qt::CheckStateRole));
  EXPECT_EQ(g.Shown(), (Rows{0, 3}));

  // a refused untick keeps the tick and the row
  EXPECT_TRUE(g.model.SetTicked(6, true));
  // The source may refuse a change; SetTicked then returns false and the row keeps its tick.
  EXPECT_FALSE(g.model.SetTicked(6, false));
  EXPECT_TRUE(g.model.IsTicked(6));
  EXPECT_EQ(g.Shown(), (Rows{0, 3, 6}));

  // rows without a tick box take none
  EXPECT_FALSE(g.model.SetTicked(3, true));
  // Column 1 is not the tick column, so the check role is refused there even on a line.
  EXPECT_FALSE(g.model.setData(g.model.index(4, 1), Qt::Checked, Qt::CheckStateRole));
  EXPECT_FALSE(g.rows.lines[4].ticked);
}

TEST(GridModel, TypedQuantityIsDigitsWithinTheColumnLength) {
  struct Case {
    int row, column;
    const char* text;
    bool taken;
  };
  // Column 3 of a line takes only ASCII digits up to its maxLength of 2, or an empty text. Each
  // case starts from a fresh grid whose quantity is '5', so a refused edit must leave '5'.
  const Case cases[] = {
      {1, 3, "7", true},       {1, 3, "12", true},  {1, 3, "", true},  // emptied
      {1, 3, "123", false},                                            // longer than 2
      {1, 3, "1a", false},     {1, 3, " 1", false}, {1, 3, "-1", false},
      {1, 3, "\u0661", false},  // a digit of another script
      {0, 3, "1", false},       // group row
      {2, 3, "1", false},       // description line
      {1, 1, "1", false},       // read-only column
  };
  for (const Case& c : cases) {
    Grid g;
    g.rows.lines[c.row].quantity = "5";
    const bool taken = g.model.setData(g.model.index(c.row, c.column), QString::fromUtf8(c.text));
    EXPECT_EQ(taken, c.taken) << c.row << "/" << c.column << " '" << c.text << "'";
    EXPECT_EQ(g.rows.lines[c.row].quantity, c.taken ? QString::fromUtf8(c.text) : "5") << c.text;
  }
}

// One amount per row in a Decimal column of two decimals (an editable price).
class AmountRows : public TGridSource {
public:
  std::vector<QString> amounts = {"1,234.50"};
  int RowCount() const override { return static_cast<int>(amounts.size()); }
  TGridCell Cell(int row, int) const override { return {.text = amounts[row]}; }
  bool SetText(int row, int, const QString& text) override {
    amounts[row] = text;
    return true;
  }
};

TEST(GridModel, TypedAmountKeepsToTheDecimalsOfTheColumn) {
  // Parsing uses the default locale's decimal point, so the default is pinned here and restored at
  // the end.
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  struct Case {
    const char* text;
    int decimals;
    bool taken;
  };
  // The length limit counts the point: '1234567.89' is 10 characters and is taken, while
  // '12345678.90' is 11 and is refused. Typed group separators such as '1,234' are refused.
  const Case cases[] = {
      {"12.34", 2, true},  {"12", 2, true},      {"12.", 2, true},        {".5", 2, true},
      {"", 2, true},       {"12.345", 2, false}, {"1.2.3", 2, false},     {"1,234", 2, false},
      {"12,34", 2, false}, {"-1", 2, false},     {"1234567.89", 2, true}, {"12345678.90", 2, false},  // longer than 10
      {"12", 0, true},     {"12.", 0, false},  // no point without decimals
  };
  for (const Case& c : cases) {
    AmountRows rows;
    TGridModel model;
    model.SetColumns({{.header = "Price", .edit = TGridEdit::Decimal, .maxLength = 10, .decimals = c.decimals}});
    model.SetSource(&rows);
    EXPECT_EQ(model.setData(model.index(0, 0), QString::fromUtf8(c.text)), c.taken) << c.text << "/" << c.decimals;
    EXPECT_EQ(rows.amounts[0], c.taken ? QString::fromUtf8(c.text) : "1,234.50") << c.text;
  }
  // the editor opens on the amount without its grouping; the view sees the column's decimals
  AmountRows rows;
  TGridModel model;
  model.SetColumns({{.header = "Price", .edit = TGridEdit::Decimal, .maxLength = 10, .decimals = 2}});
  model.SetSource(&rows);
  // The edit text drops the grouping, so '1234.50' would itself pass the typed check, while the
  // display keeps the source's text.
  EXPECT_EQ(model.index(0, 0).data(Qt::EditRole).toString(), "1234.50");
  EXPECT_EQ(model.index(0, 0).data(Qt::DisplayRole).toString(), "1,234.50");
  EXPECT_EQ(model.index(0, 0).data(TGridRole::Decimals).toInt(), 2);
  // the point is the locale's
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_FALSE(model.setData(model.index(0, 0), "12.34"));
  EXPECT_TRUE(model.setData(model.index(0, 0), "12,34"));
  // EXPECT failures do not return, so this restore is reached even when a check above fails.
  QLocale::setDefault(before);
}

// Group rows carry no tick or edit value, while lines report their tick state, background, length
// limit and button.
TEST(GridModel, CellsReachTheViewThroughRoles) {
  Grid g;
  const auto at = [&](int row, int column, int role) { return g.model.index(row, column).data(role); };
  // group row
  EXPECT_EQ(at(0, 0, TGridRole::Kind).toInt(), static_cast<int>(TGridRowKind::Group));
  EXPECT_TRUE(at(0, 0, TGridRole::Folded).toBool());
  EXPECT_EQ(at(0, 0, Qt::DisplayRole).toString(), "11122");
  EXPECT_EQ(at(0, 2, TGridRole::Background).toUInt(), test::kGroupGreen);
  EXPECT_FALSE(at(0, 0, Qt::CheckStateRole).isValid());
  EXPECT_FALSE(at(0, 3, Qt::EditRole).isValid());
  // part line
  EXPECT_EQ(at(1, 0, TGridRole::Kind).toInt(), static_cast<int>(TGridRowKind::Item));
  EXPECT_FALSE(at(1, 0, TGridRole::Folded).isValid());
  EXPECT_EQ(at(1, 0, Qt::CheckStateRole).toInt(), Qt::Unchecked);
  EXPECT_TRUE(at(1, 1, TGridRole::Underline).toBool());
  EXPECT_FALSE(at(1, 1, TGridRole::Background).isValid());
  EXPECT_EQ(at(1, 3, TGridRole::Background).toUInt(), test::kQuantityBeige);
  EXPECT_EQ(at(1, 3, TGridRole::MaxLength).toInt(), 2);
  EXPECT_EQ(at(1, 4, TGridRole::Button).toString(), "P/S");
  EXPECT_EQ(at(1, 2, Qt::TextAlignmentRole).toInt(), (Qt::AlignRight | Qt::AlignVCenter).toInt());
  // The tick column is checkable but not editable, and the quantity column is the reverse.
  EXPECT_EQ(g.model.flags(g.model.index(1, 0)) & (Qt::ItemIsUserCheckable | Qt::ItemIsEditable),
            Qt::ItemIsUserCheckable);
  EXPECT_EQ(g.model.flags(g.model.index(1, 3)) & (Qt::ItemIsUserCheckable | Qt::ItemIsEditable), Qt::ItemIsEditable);
  // description line
  EXPECT_TRUE(at(2, 1, TGridRole::Wrap).toBool());
  // The description spans three columns, starting at column 1.
  EXPECT_EQ(at(2, 1, TGridRole::Span).toInt(), 3);
  EXPECT_EQ(g.model.GroupOf(2), 0);
  // A group row counts as its own group.
  EXPECT_EQ(g.model.GroupOf(3), 3);
  // header
  EXPECT_EQ(g.model.headerData(3, Qt::Horizontal).toString(), "Ord\nQty");
  EXPECT_EQ(g.model.headerData(3, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
            (Qt::AlignHCenter | Qt::AlignVCenter).toInt());
}

// Renaming the headers must not reset the model: the unfolded group and column settings such as
// maxLength survive, and a single headerDataChanged covers the change.
TEST(GridModel, NewHeaderTextsKeepTheRows) {
  Grid g;
  g.model.SetFolded(0, false);
  QSignalSpy resets(&g.model, &QAbstractItemModel::modelReset);
  QSignalSpy headers(&g.model, &QAbstractItemModel::headerDataChanged);
  g.model.SetHeaders({"D-Kode", "Teilenummer"});
  EXPECT_EQ(resets.count(), 0);
  EXPECT_EQ(headers.count(), 1);
  EXPECT_EQ(g.model.headerData(1, Qt::Horizontal).toString(), "Teilenummer");
  // Only two names are given, so column 2 keeps its header.
  EXPECT_EQ(g.model.headerData(2, Qt::Horizontal).toString(), "Qty");
  EXPECT_EQ(g.model.Columns()[3].maxLength, 2);
  EXPECT_FALSE(g.model.IsFolded(0));
}

TEST(GridModel, PlainListOfRecords) {
  struct Hit {
    std::string plate, vin;
  };
  TGridModel model;
  model.SetColumns({{"License Plate #", 300}, {"VIN", 200}});
  // The cell function is called per record and column, so the record type needs no fixed form.
  model.SetRows(std::vector<Hit>{{"TRV 1001", "BK5P-1"}, {"TRV 1002", "BK5P-2"}}, [](const Hit& h, int column) {
    return TGridCell{.text = QString::fromStdString(column == 0 ? h.plate : h.vin)};
  });
  TGridVisibleRows visible;
  visible.SetGrid(&model);
  ASSERT_EQ(visible.rowCount(), 2);  // no groups: every row shows
  EXPECT_EQ(visible.index(1, 1).data().toString(), "BK5P-2");
  // Without groups or a tick column, both answers are -1.
  EXPECT_EQ(model.GroupOf(1), -1);
  EXPECT_EQ(model.TickColumn(0), -1);
  // Columns without an edit kind refuse typed text.
  EXPECT_FALSE(model.setData(model.index(0, 0), "X"));
  // Clear drops the rows but keeps the columns, and the filter follows down to zero rows.
  model.Clear();
  EXPECT_EQ(visible.rowCount(), 0);
  EXPECT_EQ(model.columnCount(), 2);
}

}  // namespace
}  // namespace tarvo
