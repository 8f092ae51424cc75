// The vehicle-identification screens on synthetic installations: key rules of the vehicle
// fields, the summary panel, the catalogue choice by name, the vehicle and plate/customer pick
// lists, the AIC view and the steering side kept on close.
#include "screenfixture.h"

#include "common/grid/gridmodel.h"
#include "common/grid/gridview.h"
#include "viewer/search/tformhitlist2.h"
#include "viewer/startup/qtchooser.h"
#include "viewer/startup/vehiclesummary.h"
#include "viewer/startup/tdlgselcatalog.h"
#include "viewer/startup/tformaic.h"
#include "viewer/startup/tformselvehicle.h"
#include "viewer/startup/tformtop.h"
#include "viewer/startup/connections.h"
#include "common/appenv.h"
#include "viewer/startup/history.h"
#include "viewer/startup/vehicle.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <deque>
#include <functional>

namespace tarvo {
namespace {

using namespace tarvo::testing;

// ---- key rules of the vehicle fields --------------------------------------------------------

TEST(TopScreenKeys, FullIdentifierFieldPassesTheNextCharacterToTheSerial) {
  Screen s(HomeInstallation());
  TFormTop& f = *s.form;
  // Each case starts from its own identifier text and an empty serial, so the cases do not depend
  // on one another's outcome; jumps says whether the key leaves the focus in the serial field.
  struct Case {
    const char* vds;
    int selStart, selLength;  // selection before the key (length 0: caret at selStart)
    Qt::Key key;
    const char* wantVds;
    const char* wantSerial;
    bool jumps;
  };
  // Example: with "ABCDEFGHJ" (nine characters, the field's limit here) and the caret at 3, X
  // cannot enter the identifier and lands in wVIS3 with the focus; with 0/8 selected, X replaces
  // those eight characters, leaving "XJ", and the focus stays.
  const Case cases[] = {
      {"ABCDEFGHJ", 9, 0, Qt::Key_X, "ABCDEFGHJ", "X", true},  // full, caret at the end
      {"ABCDEFGHJ", 3, 0, Qt::Key_X, "ABCDEFGHJ", "X", true},  // full, caret inside
      {"ABCDEFGHJ", 0, 9, Qt::Key_X, "X", "", false},          // everything selected from the start
      {"ABCDEFGHJ", 0, 8, Qt::Key_X, "XJ", "", false},         // all but one selected from the start
      {"ABCDEFGHJ", 1, 8, Qt::Key_X, "ABCDEFGHJ", "X", true},  // selection not from the start
      {"ABCDEFGHJ", 9, 0, Qt::Key_Backspace, "ABCDEFGH", "", false},
      {"ABCDEFGH", 8, 0, Qt::Key_X, "ABCDEFGHX", "", false},      // not full yet
      {"ABCDEFGHJ", 9, 0, Qt::Key_Minus, "ABCDEFGHJ", "", true},  // the printed form's "-", full
      {"BK3P", 4, 0, Qt::Key_Minus, "BK3P", "", true},            // and before the field is full
  };
  for (const Case& c : cases) {
    Ui(f).wVDS->setText(QString::fromLatin1(c.vds));
    Ui(f).wVIS3->clear();
    Ui(f).wVDS->setFocus();
    // A zero length stands for a caret position rather than an empty selection, so the two are set
    // with different calls.
    if (c.selLength)
      Ui(f).wVDS->setSelection(c.selStart, c.selLength);
    else
      Ui(f).wVDS->setCursorPosition(c.selStart);
    QTest::keyClick(Ui(f).wVDS, c.key);
    // Each expectation streams the case's text and selection, so a failing row can be told apart
    // from the others.
    EXPECT_EQ(Ui(f).wVDS->text().toStdString(), c.wantVds) << c.vds << " " << c.selStart << "/" << c.selLength;
    EXPECT_EQ(Ui(f).wVIS3->text().toStdString(), c.wantSerial) << c.vds << " " << c.selStart << "/" << c.selLength;
    // The focus is compared by pointer with the serial field, so a false jumps covers both staying
    // in wVDS and any other target.
    EXPECT_EQ(s.Focused() == Ui(f).wVIS3, c.jumps) << c.vds << " " << c.selStart << "/" << c.selLength;
  }
  // The serial already holding text is replaced: leaving the identifier selects it.
  Ui(f).wVDS->setText("ABCDEFGHJ");
  // The serial holds text before the key; expecting exactly "1" shows that the moved character
  // replaces that text rather than being appended to it.
  Ui(f).wVIS3->setText("OLD");
  Ui(f).wVDS->setFocus();
  Ui(f).wVDS->setCursorPosition(9);
  QTest::keyClick(Ui(f).wVDS, Qt::Key_1);
  EXPECT_EQ(Ui(f).wVIS3->text(), "1");
}

// An identifier typed as it is printed lands split as a pasted one does: the "-" moves on to the
// serial and is not part of it.
TEST(TopScreenKeys, TypedDisplayFormIsSplitIntoModelAndSerial) {
  Screen s(HomeInstallation());
  TFormTop& f = *s.form;
  struct Case {
    const char* typed;
    const char* wantVds;
    const char* wantSerial;
  };
  // Trace of the first case: nine characters fill wVDS, the "-" moves the focus without being
  // kept, and the rest is typed into wVIS3, replacing "OLD". The second case shows a "-" jumping
  // before the field is full, with the letters upper-cased.
  const Case cases[] = {
      {"TRVBK3PZS-CA107836", "TRVBK3PZS", "CA107836"},  // a full model part and a full serial
      {"bk3p-101110", "BK3P", "101110"},
  };
  for (const Case& c : cases) {
    Ui(f).wVDS->clear();
    // The serial is given text first, so an exact match afterwards proves it was replaced and not
    // appended to.
    Ui(f).wVIS3->setText("OLD");
    Ui(f).wVDS->setFocus();
    // Each key goes to whichever widget holds the focus at that moment, so after the "-" the
    // remaining characters reach the serial, just as they would for a user.
    for (const char ch : std::string(c.typed)) QTest::keyClick(s.Focused(), ch);  // where the keyboard is
    EXPECT_EQ(Ui(f).wVDS->text().toStdString(), c.wantVds) << c.typed;
    EXPECT_EQ(Ui(f).wVIS3->text().toStdString(), c.wantSerial) << c.typed;
  }
}

// The search fields hold what is stored in upper case: letters are upper-cased as typed.
TEST(TopScreenKeys, SearchFieldsAreUpperCasedAsTyped) {
  Screen s(HomeInstallation());
  TFormTop& f = *s.form;
  // "ea10" mixes letters and digits: only the letters change, and each of the three fields must
  // behave alike.
  for (QLineEdit* field : {Ui(f).wDCode, Ui(f).wPName, Ui(f).wPNo}) {
    field->clear();
    Type(field, "ea10");
    EXPECT_EQ(field->text(), "EA10") << field->objectName().toStdString();
  }
}

TEST(TopScreenKeys, SerialIsUpperCasedKeepingTheCaret) {
  Screen s(HomeInstallation());
  TFormTop& f = *s.form;
  // Ten characters are typed into the category field of this installation and only nine stay, so
  // the trailing X is refused at the limit.
  Type(Ui(f).wCategory, "0BK3P0FA1X");
  EXPECT_EQ(Ui(f).wCategory->text(), "0BK3P0FA1");
  Ui(f).wCategory->clear();
  Type(Ui(f).wVIS3, "ab");
  EXPECT_EQ(Ui(f).wVIS3->text(), "AB");
  // The caret sits between A and B: the typed "c" must be inserted there upper-cased, and the
  // caret must stay right after it (at 2), not jump to the end when the text is upper-cased.
  Ui(f).wVIS3->setCursorPosition(1);
  QTest::keyClicks(Ui(f).wVIS3, "c");
  EXPECT_EQ(Ui(f).wVIS3->text(), "ACB");
  EXPECT_EQ(Ui(f).wVIS3->cursorPosition(), 2);
  // The serial takes at most eight characters.
  EXPECT_EQ(FieldMaxLength(Ui(f).wVIS3), 8);
  Type(Ui(f).wCategory, "bk3p");
  EXPECT_EQ(Ui(f).wCategory->text(), "BK3P");
  Type(Ui(f).wVDS, "bk3p");
  EXPECT_EQ(Ui(f).wVDS->text(), "BK3P");
}

// An identifier pasted in its display form lands split into the model and serial fields; any
// other text is pasted as usual, within the field's limit.
TEST(TopScreenKeys, PastedDisplayFormIsSplitIntoModelAndSerial) {
  Screen s(HomeInstallation());
  TFormTop& f = *s.form;
  struct Case {
    const char* clipboard;
    const char* wantVds;
    const char* wantSerial;
  };
  const Case cases[] = {
      {"BK3P-101110", "BK3P", "101110"},
      {" bk3p-101110\n", "BK3P", "101110"},  // blanks and line end around it, lower case
      {"BK3P", "BK3P", ""},                  // no "-": an ordinary paste
      {"BK3P-1011-10", "", ""},              // two "-": not a display form, too long to paste
      {"ABCDEFGHJK-1", "", ""},              // model part longer than the field
  };
  // Both fields are cleared per case, so an empty expectation proves the paste left that field
  // untouched.
  for (const Case& c : cases) {
    Ui(f).wVDS->clear();
    Ui(f).wVIS3->clear();
    QGuiApplication::clipboard()->setText(QString::fromLatin1(c.clipboard));
    Ui(f).wVDS->setFocus();
    // QKeySequence::Paste sends the key events of the platform's paste shortcut, so the field
    // takes the same path as a user's paste and reads the clipboard set just above.
    QTest::keySequence(Ui(f).wVDS, QKeySequence::Paste);
    EXPECT_EQ(Ui(f).wVDS->text().toStdString(), c.wantVds) << c.clipboard;
    EXPECT_EQ(Ui(f).wVIS3->text().toStdString(), c.wantSerial) << c.clipboard;
  }
}

// Enter in a vehicle field with nothing to resolve moves the focus; nothing is resolved or shown.
TEST(TopScreenKeys, EnterWithoutInputMovesTheFocus) {
  // home picks the installation, vinMode overrides Env().VinFieldMode, and plates and customers
  // say whether the plate and customer tables keep their rows; the tables are only changed for the
  // other installation.
  struct Case {
    bool home, vinMode, plates, customers;
    const char* field;  // where Enter is pressed
    const char* want;   // focused afterwards
  };
  // Examples: at home without VIN mode, Enter in wVDS goes to wVIS3; in VIN mode the serial is
  // hidden, so it goes to wCategory. For the other installation with only customers it goes to
  // wCustomer, and with neither table it stays in wVDS.
  const Case cases[] = {
      {true, false, false, false, "wVDS", "wVIS3"},      {true, true, false, false, "wVDS", "wCategory"},
      {false, true, true, true, "wVDS", "wCategory"},    {false, true, false, true, "wVDS", "wCustomer"},
      {false, true, false, false, "wVDS", "wVDS"},  // empty plate and customer tables: stays
      {true, false, false, false, "wVIS3", "wCategory"}, {false, false, false, true, "wVIS3", "wCustomer"},
      {true, false, false, false, "wCategory", "wVDS"},  {false, false, true, true, "wCategory", "wCustomer"},
      {false, false, true, false, "wCategory", "wVDS"},  {false, false, true, true, "wCustomer", "wVDS"},
  };
  for (const Case& c : cases) {
    Installation& inst = c.home ? HomeInstallation() : OtherInstallation();
    TDataTop& top = *inst.top;
    // The mode is saved so the shared installation is given back unchanged to later cases and
    // tests.
    const bool vinMode = top.Env().VinFieldMode;
    top.Env().VinFieldMode = c.vinMode;
    db::Table plates = top.Connections().LocalDB().table("BTCENLI");
    db::Table customers = top.Connections().LocalDB().table("BTCECST");
    // Rows are read before they are deleted, so they can be appended back after the screen is
    // gone.
    std::vector<db::Record> savedPlates, savedCustomers;
    if (!c.home) {
      savedPlates = plates.read({});
      savedCustomers = customers.read({});
      if (!c.plates) plates.removeWhere({});
      if (!c.customers) customers.removeWhere({});
      // CheckCustomerTables is called after the tables change and before the Screen is built, and
      // again after they are restored below, so each screen starts from the tables as they then
      // are.
      top.Connections().CheckCustomerTables();
    }
    {
      // The Screen lives in this block, so it is destroyed before the mode and the tables are
      // restored.
      Screen s(inst);
      TFormTop& f = *s.form;
      auto* field = Find<QLineEdit>(&f, c.field);
      field->setFocus();
      Enter(field);
      ASSERT_NE(s.Focused(), nullptr);
      EXPECT_EQ(s.Focused()->objectName().toStdString(), c.want)
          << c.field << " home=" << c.home << " vin=" << c.vinMode;
      EXPECT_EQ(s.Messages(), std::vector<std::string>{});
      // The serial is shown only outside VIN mode, and the identifier then takes 9 characters
      // instead of 17.
      EXPECT_EQ(Ui(f).wVIS3->isVisible(), !c.vinMode);
      EXPECT_EQ(FieldMaxLength(Ui(f).wVDS), c.vinMode ? 17 : 9);
    }
    top.Env().VinFieldMode = vinMode;
    if (!c.home) {
      plates.removeWhere({});
      customers.removeWhere({});
      for (const auto& r : savedPlates) plates.append(Values(r));
      for (const auto& r : savedCustomers) customers.append(Values(r));
      top.Connections().CheckCustomerTables();
    }
  }
}

TEST(TopScreenKeys, EnterResolvesAndFillsTheScreen) {
  Screen s(HomeInstallation());
  TFormTop& f = *s.form;
  // "BK3P" is shorter than the field, so it is Enter, not a full field, that moves the focus to
  // the serial.
  Type(Ui(f).wVDS, "BK3P");
  Enter(Ui(f).wVDS);
  EXPECT_EQ(s.Focused(), Ui(f).wVIS3);
  Type(Ui(f).wVIS3, "101110");
  Enter(Ui(f).wVIS3);
  EXPECT_EQ(s.Messages(), std::vector<std::string>{});
  EXPECT_EQ(s.top().Vehicle().Job().CatalogNo, "KS2101");
  EXPECT_EQ(Ui(f).wCarName->text(), "ORVA SPORT/ORVA 2002- KS2101");
  // The category is shown in the display form that CategoryDisplay gives for the resolved job.
  EXPECT_EQ(Ui(f).wCategory->text().toStdString(), CategoryDisplay(s.top().Vehicle().Job().Category));
  EXPECT_EQ(f.RememberedCatalogue(), "KS2101");

  // a failure names the vehicle, empties the summary and returns to the identifier
  Ui(f).wVIS3->setFocus();
  // Selecting all first makes the typed "000001" replace the serial, giving a vehicle that cannot
  // be resolved.
  Ui(f).wVIS3->selectAll();
  QTest::keyClicks(Ui(f).wVIS3, "000001");
  Enter(Ui(f).wVIS3);
  // The message names the vehicle as identifier and serial joined by "-".
  EXPECT_EQ(s.Messages(), std::vector<std::string>{"Failed to obtain the catalog No for VIN : BK3P-000001"});
  EXPECT_EQ(s.Focused(), Ui(f).wVDS);
  EXPECT_TRUE(Ui(f).wEngine->text().isEmpty());
  EXPECT_TRUE(Ui(f).wCarName->text().isEmpty());
}

// ---- summary panel --------------------------------------------------------------------------

TEST(SummaryPanel, AirConditionerFromTheOptionCodes) {
  struct Case {
    std::vector<CodeSet> sets;
    AirCon want;
  };
  // Trace of the ordering rules the rows pin: in {"", "HCA020", "HCA010"} the scan meets HCA020,
  // then HCA010, and the later one gives NotEquipped; in {"", "472HCX", "HCA020"} the scan stops
  // at 472HCX, so HCA020 never counts.
  const Case cases[] = {
      {{}, AirCon::Unknown},
      {{{"BASE01", "B41ZY0", "ACAUT1"}}, AirCon::Unknown},
      {{{"", "472HCX"}}, AirCon::NotEquipped},
      {{{"", "472HCA"}}, AirCon::Equipped},
      {{{"", "HCA010"}}, AirCon::NotEquipped},
      {{{"", "HCA020"}}, AirCon::Equipped},
      {{{"", "HCA020", "HCA010"}}, AirCon::NotEquipped},     // "HCA" goes on: the last one decides
      {{{"", "HCA010"}, {"", "472ABC"}}, AirCon::Equipped},  // a later "472" still decides
      {{{"", "472HCX", "HCA020"}}, AirCon::NotEquipped},     // "472" ends the search
      {{{"", "472ABC"}, {"", "472HCX"}}, AirCon::Equipped},  // the first "472" wins
  };
  for (const Case& c : cases) EXPECT_EQ(AirConditionerOf(c.sets), c.want) << ::testing::PrintToString(c.sets);
  // The sets are scanned in order for the first code starting with the class: B42150 is passed
  // over, and B41LF0 is found before B41ZY0; when no code matches, the result is an empty string.
  EXPECT_EQ(FirstCodeOfClass({{"B42150"}, {"B41LF0", "B41ZY0"}}, "B41"), "B41LF0");
  EXPECT_EQ(FirstCodeOfClass({{"B42150"}}, "B33"), "");
}

TEST(SummaryPanel, FilledFromTheVehicleAfterResolution) {
  Screen s(HomeInstallation());
  TFormTop& f = *s.form;
  Ui(f).wVDS->setText("BK3P");
  Ui(f).wVIS3->setText("101110");
  Enter(Ui(f).wVIS3);      // unmodified fields and no vehicle: nothing to resolve ...
  Type(Ui(f).wVIS3, " ");  // ... until typed
  Ui(f).wVIS3->setText("101110");
  // After the typed space marked the fields as modified, Resolve is called directly instead of
  // through Enter.
  ASSERT_TRUE(f.Resolve(true));
  const TDataTop& top = s.top();
  // names of the first code of each class, in the catalogue's language
  const std::map<QLabel*, std::string> byClass = {
      {Ui(f).wEngine, "B41"}, {Ui(f).wCC, "B42"}, {Ui(f).wMission, "B51"}, {Ui(f).wBody, "B31"}, {Ui(f).wDoor, "B33"}};
  // Both alternatives of every class are listed, so the check holds whichever code the vehicle
  // data puts first; names.at fails loudly on a code missing here.
  const std::map<std::string, std::string> names = {{"B41ZY0", "ENGINE ZY 16V DOHC"},
                                                    {"B41LF0", "ENGINE LF 16V DOHC"},
                                                    {"B42150", "1500CC"},
                                                    {"B42200", "2000CC"},
                                                    {"B515MT", "5-SPEED MANUAL"},
                                                    {"B514AT", "4-SPEED AUTOMATIC"},
                                                    {"B31SDN", "SEDAN"},
                                                    {"B31HBK", "HATCHBACK"},
                                                    {"B3304D", "4 DOORS"},
                                                    {"B3305D", "5 DOORS"}};
  for (const auto& [label, cls] : byClass) {
    const std::string code = FirstCodeOfClass(top.Vehicle().ModelVariationSets(), cls);
    ASSERT_FALSE(code.empty()) << cls;
    EXPECT_EQ(label->text().toStdString(), names.at(code)) << cls;
  }
  EXPECT_EQ(Ui(f).wExtCol->text().toStdString(), top.Vehicle().Job().ExtColour);
  EXPECT_EQ(Ui(f).wIntCol->text().toStdString(), top.Vehicle().Job().IntColour);
  // The MSC label is the first model code followed directly by the first MSC code.
  EXPECT_EQ(Ui(f).wMSC->text().toStdString(), top.Vehicle().ModelCodes()[0] + top.Vehicle().MscCodes()[0]);
  EXPECT_TRUE(Ui(f).wGrade->text() == "GT" || Ui(f).wGrade->text() == "GL") << Ui(f).wGrade->text().toStdString();

  // air conditioner texts follow the option codes
  s.top().Vehicle().OptionSets() = {{"", "472HCX"}};
  f.FillSummaryPanel();
  EXPECT_EQ(Ui(f).wAirCon->text(), "Not Equipped");
  s.top().Vehicle().OptionSets() = {{"", "HCA020"}};
  f.FillSummaryPanel();
  EXPECT_EQ(Ui(f).wAirCon->text(), "Equipped");

  // by model/category: no identifier, so no grade, colours or MSC
  f.ClearScreen();
  EXPECT_TRUE(Ui(f).wEngine->text().isEmpty());
  // Nine characters is the most the field takes while typing; Enter then resolves by
  // model/category instead of by identifier.
  Type(Ui(f).wCategory, "0BK3P0FA1");
  Enter(Ui(f).wCategory);
  EXPECT_EQ(s.Messages(), std::vector<std::string>{});
  EXPECT_EQ(Ui(f).wCategory->text(), "0BK3P-0FA1");  // shown with its "-": longer than can be typed
  EXPECT_EQ(Ui(f).wVDS->text(), "BK3P");
  EXPECT_FALSE(Ui(f).wEngine->text().isEmpty());
  EXPECT_TRUE(Ui(f).wGrade->text().isEmpty());
  EXPECT_TRUE(Ui(f).wExtCol->text().isEmpty());
  EXPECT_TRUE(Ui(f).wMSC->text().isEmpty());
  Ui(f).wCategory->setFocus();
  // Position 10 is the end of the ten-character shown text.
  Ui(f).wCategory->setCursorPosition(10);
  // The text is already past the typing limit, so the 2 is refused and the text stays as shown.
  QTest::keyClick(Ui(f).wCategory, Qt::Key_2);
  EXPECT_EQ(Ui(f).wCategory->text(), "0BK3P-0FA1");
  QTest::keyClick(Ui(f).wCategory, Qt::Key_Backspace);  // it may shrink, but not grow past 9 again
  // Nine characters remain after the backspace, equal to the limit, so the 1 is refused and the
  // text stays "0BK3P-0FA".
  QTest::keyClick(Ui(f).wCategory, Qt::Key_1);
  EXPECT_EQ(Ui(f).wCategory->text(), "0BK3P-0FA");
}

// ---- catalogue by name ----------------------------------------------------------------------

// Adds register records of the car name "ZETA" (catalogue, language, year, period, sample VIN).
void AddZeta(TDataTop& top, const std::vector<std::array<const char*, 5>>& records) {
  db::Table cat = top.Connections().LocalDB().table("BTCECAT");
  // The other columns get the same fixed values in every record, and the car-name column is always
  // "ZETA", which is what RemoveZeta filters on.
  for (const auto& r : records)
    cat.append({{"XC26GPCG", r[0]},
                {"XC26ALAA", r[1]},
                {"XC26CRNM", "ZETA"},
                {"XC26CYYF", r[2]},
                {"XC26CYMF", r[3]},
                {"VIN", r[4]},
                {"XC26RLKB", ""},
                {"XC26GHKB", "A"},
                {"XC26ECDV", "1"}});
}
void RemoveZeta(TDataTop& top) {
  // Every record named ZETA goes, so a test that added some must call this before it ends to leave
  // the shared installation as it was.
  top.Connections().LocalDB().table("BTCECAT").removeWhere(db::Filter{"XC26CRNM = ?", {std::string("ZETA")}});
}

TEST(CatalogueByName, RowsOrderedByFirstThenSecondColumnDescending) {
  struct Case {
    bool home;
    std::vector<std::string> wantCatalogues;
  };
  // ZZ1001: 2001, 2001-01; ZZ1002: 2002, 2001-01; ZZ1003: 2002, 2002-05
  const Case cases[] = {
      {true, {"ZZ1003", "ZZ1002", "ZZ1001"}},   // production period, then model year
      {false, {"ZZ1003", "ZZ1002", "ZZ1001"}},  // model year, then production period
  };
  for (const Case& c : cases) {
    Installation& inst = c.home ? HomeInstallation() : OtherInstallation();
    // Trace: at home by period first, ZZ1003 (200205) leads, then the 200101 tie goes to the later
    // year, ZZ1002 before ZZ1001; elsewhere by year first, the 2002 tie goes to the later period,
    // ZZ1003 before ZZ1002. Both orders give the same list.
    AddZeta(*inst.top, {{"ZZ1001", "1", "2001", "200101", "ZETA-1"},
                        {"ZZ1002", "1", "2002", "200101", "ZETA-2"},
                        {"ZZ1003", "1", "2002", "200205", "ZETA-3"}});
    {
      Screen s(inst);
      TDlgSelCatalog* dlg = s.form->DlgSelCatalog();
      // The first header tells which column leads the order: "Prod" at home, "MY" elsewhere.
      EXPECT_EQ(Headers(dlg->ListCatalog()).first(), c.home ? "Prod" : "MY");
      ModalScript script;
      // The step is queued before the call that shows the dialog and acts on it while it is open;
      // ChooseCatalogueByName returns only after OK is clicked.
      script.steps.push_back([&](QDialog*) {
        // Before a name is chosen, OK is disabled, the catalogue list is empty and no name row is
        // selected.
        EXPECT_FALSE(dlg->OkButton()->isEnabled());
        EXPECT_EQ(Rows(dlg->ListCatalog()), 0);
        EXPECT_EQ(dlg->ListCarName()->SelectedRow(), -1);
        const int zeta = FindRow(dlg->ListCarName(), "ZETA");
        ASSERT_GE(zeta, 0);
        dlg->ListCarName()->SelectRow(zeta);  // as a click: selects and makes current
        // Column 3 holds the catalogue numbers in their sorted order, and column 4 holds the same
        // value for all three records.
        EXPECT_EQ(Column(dlg->ListCatalog(), 3), c.wantCatalogues);
        EXPECT_EQ(Column(dlg->ListCatalog(), 4), (std::vector<std::string>{"A1", "A1", "A1"}));
        EXPECT_TRUE(dlg->OkButton()->isEnabled());
        // Row 1 is the second catalogue of the order, which is what the dialog and the form must
        // report afterwards.
        ClickRow(dlg->ListCatalog(), 1);
        QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
      });
      s.form->ChooseCatalogueByName();
      EXPECT_EQ(script.shown, 1);
      EXPECT_EQ(dlg->CatalogNo(), c.wantCatalogues[1]);
      // the catalogue is opened without a vehicle
      EXPECT_EQ(s.form->RememberedCatalogue(), c.wantCatalogues[1]);
      EXPECT_TRUE(s.form->ChosenByName());
    }
    RemoveZeta(*inst.top);
  }
}

TEST(CatalogueByName, RowShowsTheFirstThenSecondLanguage) {
  // No Screen is built here, so the application object is set up explicitly before a dialog is
  // created.
  EnsureApp();
  Installation& inst = HomeInstallation();
  TDataTop& top = *inst.top;
  struct Case {
    const char* language1;
    const char* language2;
    const char* wantLanguage;  // of the confirmed row
    const char* wantVin;
  };
  // ZZ2001 exists in languages "1" and "3" only.
  const Case cases[] = {
      {"5", "3", "3", "ZETA-L3"},  // name found through language "1", row in the second language
      {"3", "5", "3", "ZETA-L3"},
      {"5", "6", "1", "ZETA-L1"},  // neither: the first record found
  };
  // ZZ2001 gets one record in language "1" and one in "3", which differ only by their sample VIN.
  AddZeta(top, {{"ZZ2001", "1", "2004", "200401", "ZETA-L1"}, {"ZZ2001", "3", "2004", "200401", "ZETA-L3"}});
  // The languages are saved and restored after the loop, since the installation is shared.
  const std::string l1 = top.Env().Language1, l2 = top.Env().Language2;
  for (const Case& c : cases) {
    top.Env().Language1 = c.language1;
    top.Env().Language2 = c.language2;
    // A new dialog is built per case, after that case's languages are set.
    TDlgSelCatalog dlg(top);
    dlg.LoadCarNames("");
    // Two records share the name, yet it must be listed once.
    EXPECT_EQ(std::ranges::count(Column(dlg.ListCarName(), 0), "ZETA"), 1) << c.language1;
    dlg.ShowCatalogues("ZETA");
    ASSERT_EQ(Rows(dlg.ListCatalog()), 1);
    // Column 2 holds the sample VIN, which tells which language's record fills the row; with
    // languages 5 and 6 neither exists, so it is ZETA-L1 from the first record found.
    EXPECT_EQ(Column(dlg.ListCatalog(), 2)[0], c.wantVin) << c.language1;
    ModalScript script;
    script.steps.push_back([&](QDialog*) {
      // The rows are filled again while the dialog runs, and OK confirms with the single row shown
      // there.
      dlg.ShowCatalogues("ZETA");
      QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
    });
    ASSERT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_EQ(dlg.Language(), c.wantLanguage) << c.language1;
    EXPECT_EQ(dlg.CatalogNo(), "ZZ2001");
  }
  top.Env().Language1 = l1;
  top.Env().Language2 = l2;
  RemoveZeta(top);
}

TEST(CatalogueByName, OpensTheCatalogueWithoutApplicability) {
  Screen s(HomeInstallation());
  TFormTop& f = *s.form;
  // Text placed in the identifier beforehand shows whether choosing by name clears the screen.
  Ui(f).wVDS->setText("ZZ");
  ModalScript script;
  script.steps.push_back([&](QDialog*) {
    TDlgSelCatalog* dlg = f.DlgSelCatalog();
    dlg->ListCarName()->SelectRow(FindRow(dlg->ListCarName(), "KESTREL"));
    // The first cell is clicked to select it and then double-clicked, which confirms the dialog
    // without OK.
    const QPoint at = dlg->ListCatalog()->CellRect(0, 0).center();
    QTest::mouseClick(dlg->ListCatalog()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(dlg->ListCatalog()->viewport(), Qt::LeftButton, {}, at);
  });
  f.ChooseCatalogueByName();
  EXPECT_EQ(script.shown, 1);
  EXPECT_TRUE(Ui(f).wVDS->text().isEmpty());  // the screen was cleared first
  EXPECT_FALSE(s.top().Vehicle().Job().CatalogNo.empty());
  // A catalogue is open but the job is not identified: choosing by name gives no vehicle.
  EXPECT_FALSE(s.top().Vehicle().Job().Identified);
  EXPECT_EQ(Ui(f).wCarName->text().toStdString(), s.top().Vehicle().Job().DisplayName);
  EXPECT_TRUE(f.ChosenByName());

  // the AIC view needs an identifier
  f.ShowAIC();
  EXPECT_EQ(s.Messages(), std::vector<std::string>{"Please specify VIN"});
  // The script recorded no unexpected dialog, so the AIC view did not open without an identifier.
  EXPECT_EQ(script.unexpected, 0);

  // "Clear Screen" forgets the catalogue
  f.ClearScreen();
  EXPECT_TRUE(f.RememberedCatalogue().empty());
  EXPECT_FALSE(f.ChosenByName());
  EXPECT_TRUE(Ui(f).wCarName->text().isEmpty());
  EXPECT_TRUE(s.top().Vehicle().Job().CatalogNo.empty());
}

// ---- vehicle selection ----------------------------------------------------------------------

TEST(VehicleSelection, ChoosesAmongCataloguesOfOneIdentifier) {
  Screen s(HomeInstallation());
  TFormTop& f = *s.form;
  ModalScript script;
  script.steps.push_back([&](QDialog* d) {
    auto* dlg = qobject_cast<TFormSelVehicle*>(d);
    ASSERT_NE(dlg, nullptr);
    // The title shows the identifier and serial as blank-padded parts after "VIN".
    EXPECT_EQ(dlg->windowTitle(), "Select Vehicle :VIN    BK5P    199997");
    // One identifier matches two catalogues: both rows have the same country and differ by model
    // year.
    EXPECT_EQ(Column(dlg->VehicleList(), 0), (std::vector<std::string>{"JAPAN", "JAPAN"}));
    EXPECT_EQ(Column(dlg->VehicleList(), 2), (std::vector<std::string>{"2002", "2003"}));
    EXPECT_FALSE(dlg->OkButton()->isEnabled());
    // Row 1 is the 2003 one, which resolves to KS2102; OK is enabled only after a row is chosen.
    ClickRow(dlg->VehicleList(), 1);
    EXPECT_TRUE(dlg->OkButton()->isEnabled());
    EXPECT_EQ(Headers(dlg->VehicleList()), (QStringList{"Country", "Model Name", "MY"}));
    QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
  });
  Type(Ui(f).wVDS, "BK5P");
  Type(Ui(f).wVIS3, "199997");
  ASSERT_TRUE(f.Resolve(true));
  EXPECT_EQ(script.shown, 1);
  EXPECT_EQ(s.top().Vehicle().Job().CatalogNo, "KS2102");
}

TEST(VehicleSelection, MissingDestinationFileEndsWithoutVehicle) {
  Installation& inst = HomeInstallation();
  const fs::path dst = inst.install / "BTCEDST.DAT";
  // The destination file is renamed away to make it missing, and renamed back once the screen is
  // destroyed.
  fs::rename(dst, inst.install / "BTCEDST.BAK");
  {
    Screen s(inst);
    TFormTop& f = *s.form;
    ModalScript script;
    Type(Ui(f).wVDS, "BK5P");
    Type(Ui(f).wVIS3, "199997");
    EXPECT_FALSE(f.Resolve(true));
    EXPECT_EQ(script.shown, 0);  // no list without country names
    // Two prompts appear in order: an error naming the missing file, then the usual failure naming
    // the vehicle.
    ASSERT_EQ(inst.prompts->shown.size(), 2u);
    EXPECT_EQ(inst.prompts->shown[0].kind, MsgKind::Error);
    EXPECT_NE(inst.prompts->shown[0].text.find("BTCEDST.DAT"), std::string::npos);
    EXPECT_EQ(inst.prompts->shown[1].text, "Failed to obtain the catalog No for VIN : BK5P-199997");
    EXPECT_TRUE(s.top().Vehicle().Job().CatalogNo.empty());
    EXPECT_TRUE(Ui(f).wCarName->text().isEmpty());
  }
  fs::rename(inst.install / "BTCEDST.BAK", dst);
}

// ---- plates and customers (other markets) ---------------------------------------------------

TEST(PickList, LicencePlatesAndCustomers) {
  Screen s(OtherInstallation());
  TFormTop& f = *s.form;
  EXPECT_TRUE(Ui(f).wCustomer->isVisible());
  // This installation allows 20 characters in the category field, against 9 at home.
  EXPECT_EQ(FieldMaxLength(Ui(f).wCategory), 20);
  enum class Pick { ClickAndOk, DoubleClick, Keys };  // Keys: Home, Down to the row, Enter
  struct Case {
    QLineEdit* field;
    const char* typed;
    // rows and columns are the list's expected size; choose is the row to pick, or -1 to close the
    // list without picking.
    int rows, columns, choose;
    const char* title;
    std::function<void()> check;
    Pick pick = Pick::ClickAndOk;
  };
  const Case cases[] = {
      {Ui(f).wCategory, "TRV", 4, 2, 2, "License Plate No Hit List",
       [&] { EXPECT_EQ(s.top().Vehicle().Job().LicensePlate, "TRV 1003"); }},
      {Ui(f).wCategory, "TRV", 4, 2, 1, "License Plate No Hit List",
       [&] { EXPECT_EQ(s.top().Vehicle().Job().LicensePlate, "TRV 1002"); }, Pick::Keys},
      {Ui(f).wCustomer, "SMITH", 2, 5, 1, "Custom Name Hit List",
       [&] { EXPECT_EQ(s.top().Vehicle().Job().LastName, "SMITHERS"); }},
      {Ui(f).wCustomer, "SMITH", 2, 5, 1, "Custom Name Hit List",
       [&] { EXPECT_EQ(s.top().Vehicle().Job().LastName, "SMITHERS"); }, Pick::DoubleClick},
      {Ui(f).wCustomer, "SMITH", 2, 5, -1, "Custom Name Hit List",  // closed: no vehicle, no message
       [&] { EXPECT_TRUE(s.top().Vehicle().Job().Vin.empty()); }},
  };
  for (const Case& c : cases) {
    // The screen and the messages are cleared per case, so each showing starts empty and only its
    // own messages count.
    f.ClearScreen();
    s.ClearMessages();
    ModalScript script;
    script.steps.push_back([&](QDialog* d) {
      auto* dlg = qobject_cast<TFormHitList2*>(d);
      ASSERT_NE(dlg, nullptr);
      EXPECT_EQ(dlg->windowTitle().toStdString(), c.title);
      EXPECT_EQ(dlg->KeyText()->text().toStdString(), c.typed);
      // The key text in the list is sized to match the field it came from.
      EXPECT_EQ(dlg->KeyText()->width(), c.field->width());
      EXPECT_EQ(Rows(dlg->HitList()), c.rows);
      EXPECT_EQ(Headers(dlg->HitList()).size(), c.columns);
      EXPECT_FALSE(dlg->OkButton()->isEnabled());
      if (c.choose < 0) return;  // the script closes it
      TGridView* list = dlg->HitList();
      switch (c.pick) {
        case Pick::ClickAndOk:
          ClickRow(list, c.choose);
          QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
          break;
        case Pick::DoubleClick:
          ClickRow(list, c.choose);
          QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->CellRect(c.choose, 0).center());
          break;
        case Pick::Keys:
          // The list holds the focus when it opens, so the keys work without a click: Home goes to
          // row 0, then Down choose times.
          EXPECT_TRUE(list->hasFocus());
          QTest::keyClick(list, Qt::Key_Home);
          for (int i = 0; i < c.choose; ++i) QTest::keyClick(list, Qt::Key_Down);
          // Moving by keys selects a row, which enables OK before Return confirms.
          EXPECT_TRUE(dlg->OkButton()->isEnabled());
          QTest::keyClick(list, Qt::Key_Return);
          break;
      }
    });
    Type(c.field, c.typed);
    Enter(c.field);
    EXPECT_EQ(script.shown, 1) << c.typed;
    EXPECT_EQ(s.Messages(), std::vector<std::string>{}) << c.typed;
    c.check();
    // Only a picked row resolves a vehicle, filling the identifier and the summary.
    if (c.choose >= 0) {
      EXPECT_FALSE(Ui(f).wVDS->text().isEmpty());
      EXPECT_FALSE(Ui(f).wEngine->text().isEmpty());
    }
    // the pick list keeps nothing of this showing
    EXPECT_EQ(Rows(s.form->Chooser().HitList2()->HitList()), 0);
    EXPECT_EQ(Headers(s.form->Chooser().HitList2()->HitList()).size(), 0);
  }
}

// ---- activation, AIC view, closing ------------------------------------------------

TEST(TopScreen, ActivationDisablesVehicleFieldsWhileThePartsListHasLines) {
  Screen s(OtherInstallation());
  TFormTop& f = *s.form;
  bool lines = true;
  struct LinesRouter : RecordingRouter {
    using RecordingRouter::RecordingRouter;
    // The router reads the flag through a pointer, so the test can flip it between activations
    // without building a new router.
    const bool* lines = nullptr;
    bool PartsListHasLines() const override { return *lines; }
  } router(s.top());
  router.lines = &lines;
  f.SetRouter(&router);
  // While the parts list has lines, all five vehicle inputs are disabled.
  f.Activate();
  for (QWidget* w :
       std::initializer_list<QWidget*>{Ui(f).wVDS, Ui(f).wVIS3, Ui(f).wCategory, Ui(f).wCustomer, Ui(f).CarNameBtn})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  f.ClearScreen();  // clears the parts list (nothing plugged in here) and activates again
  EXPECT_FALSE(Ui(f).wVDS->isEnabled());
  lines = false;
  f.Activate();
  for (QWidget* w :
       std::initializer_list<QWidget*>{Ui(f).wVDS, Ui(f).wVIS3, Ui(f).wCategory, Ui(f).wCustomer, Ui(f).CarNameBtn})
    EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  // Once the inputs are enabled again, the focus goes to the identifier.
  EXPECT_EQ(s.Focused(), Ui(f).wVDS);
}

TEST(TopScreen, AicView) {
  Screen s(HomeInstallation());
  TFormTop& f = *s.form;
  Type(Ui(f).wVDS, "BK3P");
  Type(Ui(f).wVIS3, "101110");
  ModalScript script;
  script.steps.push_back([&](QDialog* d) {
    auto* aic = qobject_cast<TFormAIC*>(d);
    ASSERT_NE(aic, nullptr);
    EXPECT_EQ(aic->windowTitle(), "AIC");
    QTableWidget* grid = aic->BasicInf();
    // The grid has twelve rows: row 0 is the identifier, row 2 a date and row 8 the catalogue.
    ASSERT_EQ(grid->rowCount(), 12);
    EXPECT_EQ(grid->item(0, 0)->text(), "VIN");
    EXPECT_EQ(grid->item(0, 1)->text(), "BK3P-101110");
    EXPECT_EQ(grid->item(8, 1)->text(), "KS2101");
    const QString date = grid->item(2, 1)->text();
    // The date must be shown as four digits, two digits and two digits separated by dots.
    EXPECT_TRUE(QRegularExpression("^\\d{4}\\.\\d{2}\\.\\d{2}$").match(date).hasMatch()) << date.toStdString();
    EXPECT_EQ(grid->columnWidth(0), 200);
    // Column 0 is fixed at 200 pixels and column 1 fills the rest of the viewport.
    EXPECT_EQ(grid->columnWidth(0) + grid->columnWidth(1), grid->viewport()->width());
    EXPECT_EQ(aic->ModelList()->count(), static_cast<int>(s.top().Vehicle().ModelVariationSets()[0].size()));
    // rfind with a start position of 0 can only match at the start, so this tests that the first
    // entry begins with "ENGINE".
    EXPECT_EQ(aic->ModelList()->item(0)->text().toStdString().rfind("ENGINE", 0), 0u);
    aic->accept();
  });
  // BTCEPRV is emptied before the view opens, so the history count afterwards starts from none.
  s.top().Connections().LocalDB().table("BTCEPRV").removeWhere({});
  f.ShowAIC();
  EXPECT_EQ(script.shown, 1);
  EXPECT_EQ(s.Messages(), std::vector<std::string>{});
  EXPECT_EQ(s.top().History().Read().size(), 1u);  // the view records the vehicle
}

TEST(TopScreen, ClosingStoresTheSteeringSide) {
  Installation& inst = HomeInstallation();
  TAppEnv& env = inst.top->Env();
  const std::string type = env.RLType, kind = env.RLKind;
  struct Case {
    const char* rlType;
    const char* kindBefore;
    bool pickRight;
    const char* kindAfter;
  };
  // With type "B" both sides can be picked, and the choice is stored in the environment and the
  // file; with "O" the left button is hidden, the kind stays "L" though right is checked, and no
  // file is written.
  const Case cases[] = {{"B", "L", true, "R"}, {"B", "R", false, "L"}, {"O", "L", true, "L"}};
  for (const Case& c : cases) {
    env.RLType = c.rlType;
    env.RLKind = c.kindBefore;
    // The INI file is removed first, so its existence after closing shows whether closing wrote
    // it.
    fs::remove(inst.root / "TRVEPC.INI");
    Screen s(inst);
    EXPECT_EQ(Ui(*s.form).RBTypeL->isVisible(), std::string(c.rlType) == "B");
    EXPECT_EQ(Ui(*s.form).RBTypeR->isChecked(), std::string(c.kindBefore) == "R");
    if (c.pickRight)
      Ui(*s.form).RBTypeR->setChecked(true);
    else
      Ui(*s.form).RBTypeL->setChecked(true);
    // Closing the form is what stores the chosen side.
    s.form->close();
    EXPECT_EQ(env.RLKind, c.kindAfter) << c.rlType;
    // A fresh environment read from the file shows what was actually written.
    TAppEnv reread(AppProgram::Viewer, inst.root / "TRVEPC.INI");
    if (std::string(c.rlType) == "B")
      EXPECT_EQ(reread.RLKind, c.kindAfter);
    else
      EXPECT_FALSE(fs::exists(inst.root / "TRVEPC.INI"));
  }
  env.RLType = type;
  env.RLKind = kind;
}

TEST(TopScreen, CommandLineFillsTheVehicleFields) {
  Installation& inst = HomeInstallation();
  TDataTop& top = *inst.top;
  // StartMode returns the mode it took; mode 2 brings the identifier and serial, which appear
  // upper-cased in the fields.
  ASSERT_EQ(top.StartMode({"2", "bk3p", "101110"}), 2);
  {
    Screen s(inst);
    EXPECT_EQ(Ui(*s.form).wVDS->text(), "BK3P");
    EXPECT_EQ(Ui(*s.form).wVIS3->text(), "101110");
    ASSERT_TRUE(s.form->Resolve(true));  // modified, so resolved
    EXPECT_EQ(top.Vehicle().Job().CatalogNo, "KS2101");
  }
  // Mode 3 brings no vehicle, so the identifier stays empty.
  ASSERT_EQ(top.StartMode({"3"}), 3);
  Screen s(inst);
  EXPECT_TRUE(Ui(*s.form).wVDS->text().isEmpty());
  // An empty argument list resets the start mode, so later tests see a plain start.
  top.StartMode({});
}

// Modes 11 and 12 open the catalogue named on the command line and the vehicle given there;
// what cannot be found is reported with the vehicle in display form.
TEST(TopScreen, CommandLineOpensTheCatalogue) {
  Installation& inst = HomeInstallation();
  TDataTop& top = *inst.top;
  struct Case {
    std::vector<std::string> args;
    std::string catalogue;  // remembered afterwards ("" = none)
    bool identified;
    std::vector<std::string> messages;
  };
  // After the mode come "1", the catalogue letters and the catalogue number, case-insensitive;
  // mode 11 takes two more values before the vehicle. A failed vehicle keeps the catalogue open,
  // an unknown catalogue leaves none, and with no vehicle given the message shows only "-".
  const Case cases[] = {
      {{"12", "1", "a1", "ks2101"}, "KS2101", false, {}},
      {{"12", "1", "A1", "KS2101", "bk3p", "101110"}, "KS2101", true, {}},
      {{"11", "1", "A1", "KS2101", "01", "EA1001", "BK3P", "101110"}, "KS2101", true, {}},
      {{"12", "1", "A1", "KS2101", "BK3P", "999999"},
       "KS2101",
       false,
       {"Failed to obtain the catalog No for VIN : BK3P-999999"}},
      {{"12", "1", "A1", "XX9999", "BK3P", "101110"},
       "",
       false,
       {"Failed to obtain the catalog No for VIN : BK3P-101110"}},
      {{"12", "1", "A7", "KS2101"}, "", false, {"Failed to obtain the catalog No for VIN : -"}},
  };
  for (const Case& c : cases) {
    // The catalogue argument and the argument count together tell the cases apart in a failure
    // report.
    SCOPED_TRACE(c.args[3] + " " + std::to_string(c.args.size()));
    ASSERT_GT(top.StartMode(c.args), 0);
    Screen s(inst);
    // Messages from building the screen are dropped, so only those from opening count.
    s.ClearMessages();
    s.form->OpenFromCommandLine();
    EXPECT_EQ(s.form->RememberedCatalogue(), c.catalogue);
    EXPECT_EQ(top.Vehicle().Job().Identified, c.identified);
    EXPECT_EQ(s.Messages(), c.messages);
    if (c.identified) {
      EXPECT_EQ(Ui(*s.form).wVDS->text(), "BK3P");
      EXPECT_EQ(Ui(*s.form).wVIS3->text(), "101110");
      EXPECT_FALSE(Ui(*s.form).wCarName->text().isEmpty());
    }
  }
  top.StartMode({});
}

// Renders the screens to PNG files when TARVO_SCREEN_SHOTS names a folder.
TEST(TopScreen, Screenshots) {
  const char* dir = std::getenv("TARVO_SCREEN_SHOTS");
  // Without the variable the test is skipped, so ordinary runs write no files.
  if (!dir) GTEST_SKIP() << "TARVO_SCREEN_SHOTS not set";
  EnsureApp();
  fs::create_directories(dir);
  // TARVO_SCREEN_SHOTS_QM: a resource module to render the screens in another language.
  QTranslator translator;
  const char* qm = std::getenv("TARVO_SCREEN_SHOTS_QM");
  // The suffix is set only when a module is named and loads, and only then is the translator
  // installed.
  const std::string suffix = qm && translator.load(QString::fromLocal8Bit(qm)) ? "_translated" : "";
  if (!suffix.empty()) QCoreApplication::installTranslator(&translator);
  const auto save = [&](QWidget* w, const char* name) {
    // The file name is the given name's stem plus the suffix, so translated shots sit beside the
    // others.
    const fs::path file = fs::path(dir) / (fs::path(name).stem().string() + suffix + ".png");
    EXPECT_TRUE(w->grab().save(QString::fromStdString(file.string())));
  };
  for (bool home : {true, false}) {
    Screen s(home ? HomeInstallation() : OtherInstallation());
    TFormTop& f = *s.form;
    // A fixed size makes the shots of both installations comparable.
    f.resize(1024, 700);
    Type(Ui(f).wVDS, "BK5P");
    Type(Ui(f).wVIS3, home ? "105336" : "151378");
    ASSERT_TRUE(f.Resolve(true));
    // Pending events are processed, so layout and painting are done before the widget is grabbed.
    QApplication::processEvents();
    save(&f, home ? "top_home.png" : "top_other.png");
    ModalScript script;
    // For the other installation only the plate hit list is shot, and the loop continues past the
    // home-only views.
    if (!home) {
      f.ClearScreen();
      script.steps.push_back([&](QDialog* d) {
        auto* dlg = qobject_cast<TFormHitList2*>(d);
        ASSERT_NE(dlg, nullptr);
        dlg->HitList()->SelectRow(1);
        QApplication::processEvents();
        save(d, "hitlist2.png");
        // Rejecting closes the list without choosing, so no vehicle is resolved.
        d->reject();
      });
      Type(Ui(f).wCategory, "TRV");
      Enter(Ui(f).wCategory);
      continue;
    }
    // Each step is queued just before the call that opens its dialog, and the steps run in the
    // order queued.
    script.steps.push_back([&](QDialog* d) {
      QApplication::processEvents();
      save(d, "aic.png");
      d->accept();
    });
    f.ShowAIC();
    script.steps.push_back([&](QDialog* d) {
      TDlgSelCatalog* dlg = f.DlgSelCatalog();
      dlg->ListCarName()->SelectRow(FindRow(dlg->ListCarName(), "ORVA"));
      QApplication::processEvents();
      save(d, "selcatalog.png");
      d->reject();
    });
    f.ChooseCatalogueByName();
    // The vehicle choice is built directly with fixed rows and country names, so it can be shot
    // without a resolution that asks for it.
    TFormSelVehicle sel;
    sel.SetVin("   BK5P    199997");
    sel.ShowVehicles({{"KS2101", "JP", "ORVA SPORT", "2002"}, {"KS2102", "JP", "ORVA SPORT", "2003"}},
                     {"JAPAN", "JAPAN"});
    sel.show();
    QApplication::processEvents();
    save(&sel, "selvehicle.png");
  }
}

}  // namespace
}  // namespace tarvo
