// Memos: which memo is current, the memo rights, the memo marks, the lists of the memo windows
// and the changes, each all or nothing.
#include "support/files.h"
#include "viewer/browse/fixture.h"

#include <gmock/gmock.h>

namespace tarvo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The fixed clock handed to SetClock is 15 May 2024. The current month is therefore 202405, so a
// memo ending in 202405 still counts while one ending in 202404 has run out.
QDateTime May2024() { return QDateTime(QDate(2024, 5, 15), QTime(10, 0)); }

// Flattens each memo to "Text/Tag" so one ElementsAre checks both the order and the tags. For
// example, a memo with text DEALER and tag 0 becomes "DEALER/0".
std::vector<std::string> Texts(const std::vector<TMemoText>& v) {
  std::vector<std::string> out;
  for (const TMemoText& t : v) out.push_back(t.Text + "/" + std::to_string(t.Tag));
  return out;
}

// A memo matches only when section, D-code, part, quantity key and quantity all agree, and it
// stays current through its end month. The end month 999999 keeps the section memo current, and
// that memo is not found under another section.
TEST(Memos, CurrentUntilTheEndOfTheirMonth) {
  Installation inst;
  inst.AddMemo(kCatalogue, "A", "00001", "011010", "EA1001", "BK00100101", "1", 2, "0", "202405", "THIS MONTH");
  inst.AddMemo(kCatalogue, "A", "00002", "011010", "EA1001", "BK00100102", "1", 2, "0", "202404", "LAST MONTH");
  inst.AddMemo(kCatalogue, "A", "00003", "011010", "ALL", "ALL", "", 0, "0", "999999", "SECTION");
  TDataImageText it(inst.Top());
  it.SetClock(May2024);
  EXPECT_TRUE(it.HasCurrentMemo("011010", "EA1001", "BK00100101", "1", 2));
  EXPECT_FALSE(it.HasCurrentMemo("011010", "EA1001", "BK00100101", "1", 1));  // another quantity
  EXPECT_FALSE(it.HasCurrentMemo("011010", "EA1001", "BK00100101", "2", 2));  // another quantity key
  EXPECT_FALSE(it.HasCurrentMemo("011010", "EA1001", "BK00100102", "1", 2));  // expired
  EXPECT_TRUE(it.HasCurrentMemo("011010", "ALL", "ALL", "", 0));
  EXPECT_FALSE(it.HasCurrentMemo("011020", "ALL", "ALL", "", 0));
  // BK001001010123 begins with the stored BK00100101, yet it does not match, so the longer key is
  // not cut down to the stored part.
  EXPECT_FALSE(it.HasCurrentMemo("011010", "EA1001", "BK001001010123", "1", 2));  // longer than the field
}

// Maker memos (group "M") stay hidden and MemoRights is false while no USUFRUCT.EPF file is in the
// local folder. The inner block ends the first object before the file is written, and the second
// object, built afterwards, sees the rights.
TEST(Memos, MakerMemosNeedTheMemoRights) {
  Installation inst({.market = "EUR"});
  inst.AddMemo(kCatalogue, "M", "00001", "011010", "EA1001", "BK00100101", "1", 1, "0", "999999", "MAKER");
  {
    TDataImageText it(inst.Top());
    EXPECT_FALSE(it.MemoRights());
    EXPECT_FALSE(it.HasCurrentMemo("011010", "EA1001", "BK00100101", "1", 1));
  }
  WriteFile(inst.Local() / "USUFRUCT.EPF",
            "01234567890123456789"
            "0"
            "\r\n");
  TDataImageText it(inst.Top());
  EXPECT_TRUE(it.MemoRights());
  EXPECT_TRUE(it.HasCurrentMemo("011010", "EA1001", "BK00100101", "1", 1));
}

TEST(Memos, PartMemoOfEveryCatalogue) {
  Installation inst;
  inst.AddMemo("ALL", "D", "00001", "ALL", "ALL", "P1", "", 0, "0", "999999", "ANY CATALOGUE");
  inst.AddMemo("ALL", "D", "00002", "ALL", "ALL", "P2", "", 0, "1", "999999", "AFTER A CHANGE");
  TDataImageText it(inst.Top());
  TPartsRowRec row;
  row.Key = "P1";
  EXPECT_TRUE(it.HasPartMemo(row));
  EXPECT_TRUE(row.Memo);
  row.Key = "P2";
  EXPECT_FALSE(it.HasPartMemo(row));  // kind "1" only after a change type
  // Once a change type has been read ("CG"), the kind "1" memo of P2 counts.
  row.SSTypeRead = "CG";
  EXPECT_TRUE(it.HasPartMemo(row));
  // The stop flag hides the memo again even though the change type is still set.
  row.StopFlag = true;
  EXPECT_FALSE(it.HasPartMemo(row));
  EXPECT_FALSE(row.Memo);
}

// Memos are split by group: "A" goes to Dealer, "D" to Distributor and "M" to Maker. OLD ends in
// 200001, before May 2024, so it appears in no list. In Distributor the memo of every catalogue
// comes ahead of the catalogue's own, and the kind "1" memo carries tag 1.
TEST(Memos, ListsOfTheMemoWindows) {
  Installation inst({.group = "A"});
  inst.AddMemo(kCatalogue, "A", "00001", "011010", "EA1001", "P1", "1", 1, "0", "202412", "DEALER");
  inst.AddMemo(kCatalogue, "D", "00002", "011010", "EA1001", "P1", "1", 1, "0", "999999", "DISTRIBUTOR");
  inst.AddMemo(kCatalogue, "M", "00003", "011010", "EA1001", "P1", "1", 1, "0", "999999", "MAKER");
  inst.AddMemo(kCatalogue, "A", "00004", "011010", "EA1001", "P1", "1", 1, "0", "200001", "OLD");
  inst.AddMemo("ALL", "D", "00001", "ALL", "ALL", "P1", "", 0, "0", "999999", "EVERY CATALOGUE");
  inst.AddMemo("ALL", "A", "00002", "ALL", "ALL", "P1", "", 0, "1", "999999", "SUPERSESSION");
  TDataImageText it(inst.Top());
  it.SetClock(May2024);
  const TMemoLists lists = it.ListMemos("011010", "EA1001", "P1", "1", 1, true);
  EXPECT_THAT(Texts(lists.Dealer), ElementsAre("DEALER/0", "SUPERSESSION/1"));
  EXPECT_THAT(Texts(lists.Distributor), ElementsAre("EVERY CATALOGUE/0", "DISTRIBUTOR/0"));
  EXPECT_THAT(Texts(lists.Maker), ElementsAre("MAKER/0"));
  // With the last argument false, the kind "1" memo drops out of the dealer list.
  EXPECT_THAT(Texts(it.ListMemos("011010", "EA1001", "P1", "1", 1, false).Dealer), ElementsAre("DEALER/0"));

  // The trailing blank in "P1 " does not stop the match, and end months come back as YYYY.MM, so
  // 202412 gives 2024.12.
  const std::vector<TMemoRowItem> own = it.ListRowMemos("011010", "EA1001", "P1 ", "1", 1);
  ASSERT_EQ(own.size(), 2u);  // the user's group, expired ones too
  EXPECT_EQ(own[0].Text, "DEALER");
  EXPECT_EQ(own[0].Code, "00001");
  EXPECT_EQ(own[0].EndMonth, "2024.12");
  EXPECT_EQ(own[1].EndMonth, "2000.01");
}

// AddMemo returns the new code as a number, and with nothing stored the first code is 1. After
// that it is one past the highest code of this catalogue in groups A and D: 00007 and 00012 give
// 13, while the maker's 00050 and the other catalogue's 00090 are not counted.
TEST(Memos, NextMemoCodeOfTheCatalogue) {
  Installation inst;
  TDataImageText it(inst.Top());
  EXPECT_EQ(it.AddMemo("011010", "EA1001", "P1", "999999", "FIRST", 1, "1"), 1);
  // Emptying both memo tables removes FIRST, so only the rows added below decide the next code.
  inst.LocalTable(tbl::BTCEMEM).removeWhere({});
  inst.LocalTable(tbl::BTCEMEC).removeWhere({});
  inst.AddMemo(kCatalogue, "A", "00007", "011010", "EA1001", "P1", "1", 1, "0", "999999", "SEVEN");
  inst.AddMemo(kCatalogue, "D", "00012", "011010", "EA1001", "P1", "1", 1, "0", "999999", "TWELVE");
  inst.AddMemo(kCatalogue, "M", "00050", "011010", "EA1001", "P1", "1", 1, "0", "999999", "MAKER'S OWN NUMBERS");
  inst.AddMemo("OTHER1", "A", "00090", "011010", "EA1001", "P1", "1", 1, "0", "999999", "OTHER CATALOGUE");
  EXPECT_EQ(it.AddMemo("011010", "EA1001", "P1", "202412", "NEW", 1, "1"), 13);
  // The new memo is keyed by this catalogue, group A and the zero-padded code 00013, and the end
  // month is stored as given.
  const auto key = inst.LocalTable(tbl::BTCEMEM).findKey("PK", {kCatalogue, "A", "00013"});
  ASSERT_TRUE(key.has_value());
  EXPECT_EQ(key->text(fld::XC26DEYM), "202412");
  EXPECT_EQ(key->text(fld::XC26EHIK), "0");
  EXPECT_THAT(it.ListRowMemos("011010", "EA1001", "P1", "1", 1).back().Text, "NEW");
}

// An add writes a key row to BTCEMEM and then a text row to BTCEMEC. Because AddMemo returns -1
// and BTCEMEM still holds one row, the key row of the failed add must have been taken back.
TEST(Memos, AFailedWriteLeavesNothing) {
  Installation inst;
  inst.AddMemo(kCatalogue, "A", "00012", "011010", "EA1001", "P1", "1", 1, "0", "999999", "TWELVE");
  // A text row of the next code is already there: the second write of the add fails.
  inst.LocalTable(tbl::BTCEMEC)
      .append({{fld::XC26ALAA, "1"},
               {fld::XC26GPCG, kCatalogue},
               {fld::XC26EUGR, "A"},
               {fld::XC26MKCD, "00013"},
               {fld::XC26MKNM, "LEFT OVER"}});
  TDataImageText it(inst.Top());
  EXPECT_EQ(it.AddMemo("011010", "EA1001", "P1", "999999", "NEW", 1, "1"), -1);
  EXPECT_EQ(inst.LocalTable(tbl::BTCEMEM).count(), 1);
  // Update and delete need both rows: with the key row missing nothing changes.
  EXPECT_FALSE(it.UpdateMemo("00013", "CHANGED", "202501"));
  EXPECT_FALSE(it.DeleteMemo("00013"));
  // Both text rows survive, TWELVE's and the leftover one, and the leftover keeps its text.
  EXPECT_EQ(inst.LocalTable(tbl::BTCEMEC).count(), 2);
  EXPECT_EQ(inst.LocalTable(tbl::BTCEMEC).findKey("PK", {"1", kCatalogue, "A", "00013"})->text(fld::XC26MKNM),
            "LEFT OVER");
}

TEST(Memos, UpdateAndDelete) {
  Installation inst;
  TDataImageText it(inst.Top());
  it.SetClock(May2024);
  // With the memo tables open the section's memos are read once: every change is seen.
  ASSERT_TRUE(it.OpenMemoTables("011010"));
  // A second open while the tables are already open fails.
  EXPECT_FALSE(it.OpenMemoTables("011010"));
  EXPECT_FALSE(it.HasCurrentMemo("011010", "EA1001", "P1", "1", 1));
  const int code = it.AddMemo("011010", "EA1001", "P1", "202405", "FIRST", 1, "1");
  ASSERT_EQ(code, 1);
  EXPECT_TRUE(it.HasCurrentMemo("011010", "EA1001", "P1", "1", 1));
  // End month 202404 is before the clock's month, so the memo stops being current at once.
  EXPECT_TRUE(it.UpdateMemo("00001", "CHANGED", "202404"));
  EXPECT_FALSE(it.HasCurrentMemo("011010", "EA1001", "P1", "1", 1));
  EXPECT_THAT(it.ListRowMemos("011010", "EA1001", "P1", "1", 1).front().Text, "CHANGED");
  // The delete removes the text row too, which leaves BTCEMEC empty; deleting the same code a
  // second time fails.
  EXPECT_TRUE(it.DeleteMemo("00001"));
  EXPECT_THAT(it.ListRowMemos("011010", "EA1001", "P1", "1", 1), IsEmpty());
  EXPECT_EQ(inst.LocalTable(tbl::BTCEMEC).count(), 0);
  EXPECT_FALSE(it.DeleteMemo("00001"));
  it.CloseMemoTables();
}

}  // namespace
}  // namespace tarvo::test
