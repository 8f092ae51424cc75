// The local module: exports with their conditions files, imports with their checks, owner rule,
// log lines and transaction, backup and restore, the unattended run.
#include <gtest/gtest.h>

#include "localdata_test.h"

#include "db/money.h"
#include "maint/tdatamodule1.h"
#include "support/names.h"

namespace tarvo::maint {
namespace {

using tarvo::test::ReadFile;
using tarvo::test::WriteFile;
using test::LocalInstallation;

// Appends one BTCEPCR row with the edition fixed to "GB". The caller gives the language, both part
// numbers, the owner group and the text. XC26DISP and XC26PNF1 stay empty, which is why the
// expected rows read "GB|1|1000A|X1|||...".
void AddConversion(db::Database& db, const char* lang, const char* pn12, const char* pn30, const char* owner,
                   const char* text = "") {
  db.table("BTCEPCR").append({{"XC26EDST", "GB"},
                              {"XC26ALAA", lang},
                              {"XC26PN12", pn12},
                              {"XC26PN30", pn30},
                              {"XC26DS50", text},
                              {"XC26EUGR", owner}});
}

// Traced: 1000A has a language-3 row, so its language-1 row is left out. 1000B has only a
// language-1 row, so that row goes into the language-3 file. 2000C fails the "1000" prefix.
TEST(MaintExport, SelectedConversionsWriteConditionsAndLanguageOneFallback) {
  LocalInstallation inst;
  AddConversion(inst.Db(), "1", "1000A", "X1", "D", "english A");
  AddConversion(inst.Db(), "1", "1000B", "X2", "D", "english B");
  AddConversion(inst.Db(), "1", "2000C", "X3", "D", "english C");
  AddConversion(inst.Db(), "3", "1000A", "X1", "D", "french A");
  TDataModule1& c = inst.Common();
  c.AllData = false;
  c.ClearConditions();
  // Condition(2) filters the language and Condition(3) the part number. The conditions file below
  // shows them written as XC26ALAA=3 and XC26PN12=1000%, with a trailing % turning the part number
  // into a prefix match.
  c.Condition(2) = "3";
  c.Condition(3) = "1000";
  // TargetFile is a base name without extension; Export adds "_<language>.CSV" for data and ".CND"
  // for the conditions.
  c.TargetFile = inst.Dir() / "out" / "PCR";
  std::filesystem::create_directories(inst.Dir() / "out");

  // A result of 1 means data was written.
  ASSERT_EQ(inst.Module().Export(MaintTable::Conversions), 1);
  // Columns follow the table's order, the text column is quoted, empty columns stay empty and
  // every line ends in CR LF.
  EXPECT_EQ(ReadFile(inst.Dir() / "out" / "PCR_3.CSV"),
            "XC26EDST,XC26ALAA,XC26PN12,XC26PN30,XC26DISP,XC26PNF1,XC26DS50,XC26EUGR\r\n"
            "GB,3,1000A,X1,,,\"french A\",D\r\n"
            "GB,1,1000B,X2,,,\"english B\",D\r\n");
  // One "column=value" pair per line, in CR LF, in the order of the conditions.
  EXPECT_EQ(ReadFile(inst.Dir() / "out" / "PCR.CND"), "XC26ALAA=3\r\nXC26PN12=1000%\r\n");
  // A selective export writes one data file, named after the language condition, so no language-1
  // file appears.
  EXPECT_FALSE(std::filesystem::exists(inst.Dir() / "out" / "PCR_1.CSV"));

  // An all-data export writes a file per language and removes the old conditions file.
  c.AllData = true;
  // AllData ignores the conditions still set above. Each language present gets its own file, and
  // the PCR.CND left by the first export is deleted, so no stale conditions describe the new
  // files.
  ASSERT_EQ(inst.Module().Export(MaintTable::Conversions), 1);
  EXPECT_TRUE(std::filesystem::exists(inst.Dir() / "out" / "PCR_1.CSV"));
  EXPECT_TRUE(std::filesystem::exists(inst.Dir() / "out" / "PCR_3.CSV"));
  EXPECT_FALSE(std::filesystem::exists(inst.Dir() / "out" / "PCR.CND"));

  // Nothing selected: no data file, 9.
  c.AllData = false;
  // "9" matches no part number, so Export returns 9 and writes no data file. The new base name
  // keeps the files written above from answering the check.
  c.Condition(3) = "9";
  c.TargetFile = inst.Dir() / "out" / "NONE";
  EXPECT_EQ(inst.Module().Export(MaintTable::Conversions), 9);
  EXPECT_FALSE(std::filesystem::exists(inst.Dir() / "out" / "NONE_3.CSV"));
}

// Group "D" installation. The table holds an A-owned 1000A and a D-owned 3000, and the file brings
// three data rows.
TEST(MaintImport, DistributorNeverOverwritesDealerRowsAndLogsTheSkip) {
  LocalInstallation inst({.group = "D"});
  AddConversion(inst.Db(), "1", "1000A", "X1", "A", "dealer's own");
  AddConversion(inst.Db(), "1", "3000", "X9", "D", "old distributor row");
  WriteFile(inst.Dir() / "PCR_1.CSV",
            "XC26EDST,XC26ALAA,XC26PN12,XC26PN30,XC26DISP,XC26PNF1,XC26DS50,XC26EUGR\r\n"
            "GB,1,1000B,X2,,,new,D\r\n"
            "GB,1,1000A,X1,,,distributor,D\r\n"
            "GB,1,5000,X5,,,other owner,A\r\n");
  TDataModule1& c = inst.Common();
  c.ReplaceMode = true;
  c.TargetFile = inst.Dir() / "PCR";
  // With no PCR.CND present, replace mode works on XC26EUGR='D', as the logged condition shows.
  // Traced: 1000B is added; 1000A is skipped because the stored row is owned by A; 5000 (owner A)
  // is skipped because it fails the condition. That gives 3 items, 1 added and 2 skipped.
  ASSERT_EQ(inst.Module().Import(MaintTable::Conversions), 1);
  EXPECT_EQ(inst.Rows("BTCEPCR"),
            (std::vector<std::string>{"GB|1|1000A|X1|||dealer's own|A", "GB|1|1000B|X2|||new|D"}));
  EXPECT_TRUE(inst.LogHas(" SKIP:Import skipped because no Dealer data exists. DATA(3)\r\n")) << inst.Log();
  EXPECT_TRUE(inst.LogHas(" SKIP:Import skipped because no matching conditions exists. DATA(4) XC26EUGR:'A'\r\n"))
      << inst.Log();
  EXPECT_TRUE(inst.LogHas("] Total No. of items: 3  Items Added: 1  Items Updated: 0  Items Skipped: 2\r\n"))
      << inst.Log();
  EXPECT_TRUE(inst.LogHas("] Start: Starting import to table (BTCEPCR) in ConvertReplace mode.")) << inst.Log();
  EXPECT_TRUE(inst.LogHas("] XC26EUGR='D'\r\n")) << inst.Log();
  // LastCounts holds the same totals that were logged.
  EXPECT_EQ(inst.Module().LastCounts().added, 1);
}

// Group "A" installation: an A-owned row from the file replaces the D-owned row with the same key,
// with ReplaceMode off.
TEST(MaintImport, DealerOverwritesRowsOfAnyOwner) {
  LocalInstallation inst({.group = "A"});
  AddConversion(inst.Db(), "1", "1000A", "X1", "D", "distributor");
  WriteFile(inst.Dir() / "PCR_1.CSV",
            "XC26EDST,XC26ALAA,XC26PN12,XC26PN30,XC26DISP,XC26PNF1,XC26DS50,XC26EUGR\r\n"
            "GB,1,1000A,X1,,,mine,A\r\n");
  // The conditions file is found as the base name plus ".CND".
  WriteFile(inst.Dir() / "PCR.CND", "XC26EUGR=A\r\n");
  inst.Common().ReplaceMode = false;
  inst.Common().TargetFile = inst.Dir() / "PCR";
  ASSERT_EQ(inst.Module().Import(MaintTable::Conversions), 1);
  EXPECT_EQ(inst.Rows("BTCEPCR"), (std::vector<std::string>{"GB|1|1000A|X1|||mine|A"}));
}

// The import of a file set runs as one unit: a failure in any file leaves the table file
// unchanged.
TEST(MaintImport, WrongHeaderLeavesTheTableByteIdentical) {
  LocalInstallation inst;
  AddConversion(inst.Db(), "1", "1000A", "X1", "D");
  // The second file of the set has a wrong header; the first one would have imported.
  WriteFile(inst.Dir() / "PCR_1.CSV",
            "XC26EDST,XC26ALAA,XC26PN12,XC26PN30,XC26DISP,XC26PNF1,XC26DS50,XC26EUGR\r\nGB,1,2000,X2,,,,D\r\n");
  // Only three header columns, which does not match the table's layout, so Import returns -1.
  WriteFile(inst.Dir() / "PCR_3.CSV", "XC26EDST,XC26ALAA,XC26PN12\r\nGB,3,2000\r\n");
  // Raw bytes of the table file; the 2000 row from PCR_1.CSV must not show up in them afterwards.
  const std::string before = ReadFile(inst.Local() / "BTCEPCR.DB");
  inst.Common().ReplaceMode = true;
  inst.Common().TargetFile = inst.Dir() / "PCR";
  EXPECT_EQ(inst.Module().Import(MaintTable::Conversions), -1);
  EXPECT_EQ(ReadFile(inst.Local() / "BTCEPCR.DB"), before);
  EXPECT_TRUE(inst.LogHas(" ERROR:Data layout and table layout do not match. DATA:XC26EDST,XC26ALAA,XC26PN12\r\n"))
      << inst.Log();

  // A missing file set changes nothing either.
  inst.Common().TargetFile = inst.Dir() / "MISSING";
  // A base name with no files also returns -1 and logs "file not found.".
  EXPECT_EQ(inst.Module().Import(MaintTable::Conversions), -1);
  EXPECT_TRUE(inst.LogHas("] file not found.")) << inst.Log();
  EXPECT_EQ(ReadFile(inst.Local() / "BTCEPCR.DB"), before);
}

TEST(MaintImport, DealerPricesSurviveADistributorImport) {
  LocalInstallation inst({.group = "D"});
  // Prices are stored as Money; Rows prints them with four decimals, for example "10" becomes
  // "10.0000".
  auto price = [](const char* s) { return db::Value(*Money::parse(s)); };
  inst.Db().table("BTCEPPC").append(
      {{"XC26PN12", "P1"}, {"XC26HNKK", price("10")}, {"XC26DLPR", price("8")}, {"XC26DNPR", price("7.25")}});
  inst.Db().table("BTCEPPC").append({{"XC26PN12", "P2"}, {"XC26HNKK", price("5")}});
  inst.Db().table("BTCEPPC").append({{"XC26PN12", "P3"}, {"XC26DLPR", price("3")}});
  // P1 brings a new XC26HNKK of 12.5 and dealer prices of 99; P4 is new and has only XC26HNKK.
  WriteFile(inst.Dir() / "PRICE.CSV", "XC26PN12,XC26HNKK,XC26DLPR,XC26DNPR\r\nP1,12.5,99,99\r\nP4,1,,\r\n");
  inst.Common().ReplaceMode = true;
  inst.Common().TargetFile = inst.Dir() / "PRICE";
  ASSERT_EQ(inst.Module().Import(MaintTable::Prices), 1);
  // Traced: P1 takes 12.5 but keeps 8 and 7.25, ignoring the file's 99s. P2 has no dealer price
  // and is not in the file, so replace removes it. P3 has a dealer price and stays. P4 is added.
  EXPECT_EQ(inst.Rows("BTCEPPC"), (std::vector<std::string>{"P1|12.5000|8.0000|7.2500", "P3||3.0000|", "P4|1.0000||"}));

  // The dealer's export lists the parts with a dealer price, amounts in their shortest form.
  inst.Common().CurrentGroup = "A";
  inst.Common().AllData = true;
  inst.Common().TargetFile = inst.Dir() / "DEALER";
  ASSERT_EQ(inst.Module().Export(MaintTable::Prices), 1);
  // Only P1 and P3 have an XC26DLPR, so P4 is left out. Amounts lose trailing zeros: 12.5000
  // becomes 12.5 and 8.0000 becomes 8.
  EXPECT_EQ(ReadFile(inst.Dir() / "DEALER.CSV"), "XC26PN12,XC26HNKK,XC26DLPR,XC26DNPR\r\nP1,12.5,8,7.25\r\nP3,,3,\r\n");
}

// One conditions-file case: the .CND text, the expected Import result and the part numbers that
// must remain.
struct HostileCase {
  const char* name;
  const char* conditions;
  int result;
  // In the order of the primary index.
  std::vector<std::string> left;  // part numbers left after the import
};

// The CSV holds only a header, so the replace deletes whatever the condition matches and adds
// nothing. A -1 result keeps all four rows. The quoted value matches no part number, so all four
// rows stay although the import succeeds. "10_0%" removes only "10_0", not "10X0", so "_" is
// literal while "%" stays a wildcard.
const HostileCase kHostile[] = {
    {"NameNotAColumn", "XC26PN12 OR 1=1 --=x\r\n", -1, {"1000", "10X0", "10_0", "2000"}},
    {"LineWithoutEquals", "DROP TABLE BTCEHIS\r\n", -1, {"1000", "10X0", "10_0", "2000"}},
    {"QuoteInValueIsBound", "XC26HPNO=1' OR '1'='1\r\n", 1, {"1000", "10X0", "10_0", "2000"}},
    {"UnderscoreIsLiteral", "XC26HPNO=10_0%\r\n", 1, {"1000", "10X0", "2000"}},
};

class HostileConditions : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileConditions, RefusedOrBound) {
  LocalInstallation inst;
  for (const char* pn : {"1000", "10X0", "10_0", "2000"})
    inst.Db().table("BTCEHIS").append({{"XC26HPNO", pn}, {"XC26ESQ2", 1}, {"XC26DPNO", "N"}});
  // A header with no data rows.
  WriteFile(inst.Dir() / "HIS.CSV", "XC26HPNO,XC26ESQ2,XC26DPNO,XC26QTY2,PRTCMBID,XC26ZKKB,XC20DCOD\r\n");
  WriteFile(inst.Dir() / "HIS.CND", GetParam().conditions);
  inst.Common().ReplaceMode = true;
  inst.Common().TargetFile = inst.Dir() / "HIS";
  EXPECT_EQ(inst.Module().Import(MaintTable::Supersessions), GetParam().result) << inst.Log();
  std::vector<std::string> left;
  // Keeps the first field, XC26HPNO.
  for (const std::string& row : inst.Rows("BTCEHIS")) left.push_back(row.substr(0, row.find('|')));
  EXPECT_EQ(left, GetParam().left);
}

// Runs each kHostile entry as its own test.
INSTANTIATE_TEST_SUITE_P(Cases, HostileConditions, ::testing::ValuesIn(kHostile), tarvo::test::CaseName);

// The memo header table BTCEMEM holds M1 and M2, and BTCEMEC holds their texts per language.
TEST(MaintImport, MemoReplaceOfOneLanguageKeepsTheOtherLanguages) {
  LocalInstallation inst;
  db::Database& db = inst.Db();
  for (const char* code : {"M1", "M2"}) {
    db.table("BTCEMEM").append({{"XC26GPCG", "CAT1"}, {"XC26EUGR", "D"}, {"XC26MKCD", code}, {"XC26PN12", "P"}});
    db.table("BTCEMEC").append({{"XC26ALAA", "1"},
                                {"XC26GPCG", "CAT1"},
                                {"XC26EUGR", "D"},
                                {"XC26MKCD", code},
                                {"XC26MKNM", std::string("english ") + code}});
  }
  // Before the import, only M2 has a French text.
  db.table("BTCEMEC").append(
      {{"XC26ALAA", "3"}, {"XC26GPCG", "CAT1"}, {"XC26EUGR", "D"}, {"XC26MKCD", "M2"}, {"XC26MKNM", "french M2"}});
  // A French set with a new text for M1 only.
  WriteFile(inst.Dir() / "MEM_3.CSV",
            "XC26EUGR,XC26GPCG,XC26MKCD,XC26PSNO,XC20DCOD,XC26PN12,XC26QTYK,XC26QTY2,XC26EHIK,XC26DEYM,XC26ALAA,"
            "XC26MKNM\r\nD,CAT1,M1,,,P,,,,,3,\"french M1\"\r\n");
  // Limits the replace to language-3 texts.
  WriteFile(inst.Dir() / "MEM.CND", "XC26ALAA=3\r\n");
  inst.Common().ReplaceMode = true;
  inst.Common().TargetFile = inst.Dir() / "MEM";
  ASSERT_EQ(inst.Module().Import(MaintTable::Memos), 1) << inst.Log();
  // Traced: French M2 is removed because it is not in the file, French M1 is added, and both
  // English texts stay because they fail the language condition.
  EXPECT_EQ(inst.Rows("BTCEMEC"),
            (std::vector<std::string>{"1|CAT1|D|M1|english M1", "1|CAT1|D|M2|english M2", "3|CAT1|D|M1|french M1"}));
  // The header rows are not duplicated: the file's M1 header matches the stored one.
  EXPECT_EQ(inst.Rows("BTCEMEM").size(), 2u);
}

TEST(MaintImport, ExportedSetImportsBackUnchanged) {
  LocalInstallation inst;
  // The values exercise the CSV round trip: text with spaces, negative quantities, and a quote
  // inside PRTCMBID.
  for (int i = 0; i < 50; ++i)
    inst.Db().table("BTCEHIS").append({{"XC26HPNO", "P" + std::to_string(i)},
                                       {"XC26ESQ2", i % 3},
                                       {"XC26DPNO", "ABC " + std::to_string(i)},
                                       {"XC26QTY2", -i},
                                       {"PRTCMBID", "\"b"}});
  const auto before = inst.Rows("BTCEHIS");
  inst.Common().AllData = true;
  inst.Common().TargetFile = inst.Dir() / "HIS";
  ASSERT_EQ(inst.Module().Export(MaintTable::Supersessions), 1);
  inst.Common().ReplaceMode = true;
  // TargetFile still names the exported set, so the import reads back exactly what was written.
  ASSERT_EQ(inst.Module().Import(MaintTable::Supersessions), 1);
  // Same rows in the same order and with the same values.
  EXPECT_EQ(inst.Rows("BTCEHIS"), before);
}

TEST(MaintUnattended, BadLineEndsTheItemWithoutAQuestionAndLeavesTheTable) {
  LocalInstallation inst;
  inst.Db().table("BTCEHIS").append({{"XC26HPNO", "OLD"}, {"XC26ESQ2", 1}});
  const std::filesystem::path drop = inst.Dir() / "drop";
  std::filesystem::create_directories(drop);
  WriteFile(drop / "BTCEHIS.CSV",
            "XC26HPNO,XC26ESQ2,XC26DPNO,XC26QTY2,PRTCMBID,XC26ZKKB,XC20DCOD\r\nNEW,1,,,,,\r\nBAD,one,,,,,\r\n");
  WriteFile(drop / "BTCEPPC.CSV", "XC26PN12,XC26HNKK,XC26DLPR,XC26DNPR\r\nP1,2,,\r\n");
  WriteFile(drop / "USUFRUCT.EPF", "uX9X9X9X9X9X9X9X9X9\r\n");
  // With the test log closed, the unattended run writes to LOG/BTCE_<group>.log in the local
  // folder.
  inst.Common().CloseLog();
  inst.Common().ImportFolder = drop.string();

  // -1 because one item failed; the other items still run.
  EXPECT_EQ(inst.Module().UnattendedImport("D"), -1);
  // The unattended run must not show any prompt; the message prints the first prompt if one
  // appears.
  EXPECT_TRUE(inst.Prompts().shown.empty()) << inst.Prompts().shown.front().text;
  // NEW is not kept: the failed item is undone as a whole.
  EXPECT_EQ(inst.Rows("BTCEHIS"), (std::vector<std::string>{"OLD|1|||||"}));
  // The price item is imported although the earlier item failed.
  EXPECT_EQ(inst.Rows("BTCEPPC"), (std::vector<std::string>{"P1|2.0000||"}));
  const std::string log = ReadFile(inst.Local() / "LOG" / "BTCE_D.log");
  EXPECT_NE(log.find("[BTCEHIS]\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find(" ERROR:Error occurred when reading line 3.["), std::string::npos) << log;
  EXPECT_NE(log.find("] Table (BTCEPPC) successfully packed.\r\n"), std::string::npos) << log;
  // The rights file came with a successful item.
  EXPECT_EQ(ReadFile(inst.Local() / "USUFRUCT.EPF"), "uX9X9X9X9X9X9X9X9X9\r\n");
}

// RestoreTable works only from backups made by this module instance.
TEST(MaintBackup, RestorePutsBackOnlyWhatThisRunBackedUp) {
  LocalInstallation inst;
  inst.Db().table("BTCEHIS").append({{"XC26HPNO", "KEEP"}, {"XC26ESQ2", 1}});
  inst.Common().BackupFolder = inst.Dir() / "backup";
  // Nothing has been backed up yet, so RestoreTable returns 0 and changes nothing.
  EXPECT_EQ(inst.Module().RestoreTable(MaintTable::Supersessions), 0);
  ASSERT_EQ(inst.Module().BackupTable(MaintTable::Supersessions), 1);
  inst.Db().table("BTCEHIS").append({{"XC26HPNO", "LATER"}, {"XC26ESQ2", 1}});
  // Restoring returns 1 and drops LATER, which was added after the backup.
  ASSERT_EQ(inst.Module().RestoreTable(MaintTable::Supersessions), 1);
  EXPECT_EQ(inst.Rows("BTCEHIS"), (std::vector<std::string>{"KEEP|1|||||"}));

  // A table that did not exist before the backup is removed again.
  db::deleteTableFile(inst.Local(), "BTCEMEC");
  // Backing up a table whose file is missing still returns 1.
  ASSERT_EQ(inst.Module().BackupTable(MaintTable::Memos), 1);
  inst.Db().createTable(db::tableDef("BTCEMEC", db::Market::Other, db::Edition::Local));
  ASSERT_EQ(inst.Module().RestoreTable(MaintTable::Memos), 1);
  // The restore removes the table that the backup recorded as absent.
  EXPECT_FALSE(inst.Db().tableExists("BTCEMEC"));
}

}  // namespace
}  // namespace tarvo::maint

namespace tarvo::maint {
namespace {

// Item order is fixed (HIS, PCR, PPC, BRT, MEM, CST) whatever the order of the files. File names
// match tables in any case, as btcecst shows. _1 and _3 fold into one BTCEMEM base while "_X"
// stays part of the base. BTCENLI.TXT is skipped. The TJB market gets only HIS, PPC and MEM.
TEST(MaintUnattended, DropFolderItemsInOrderAndOnlyTheMarketsTables) {
  for (const char* market : {"EUR", "TJB"}) {
    test::LocalInstallation inst({.market = market});
    const std::filesystem::path drop = inst.Dir() / "drop";
    std::filesystem::create_directories(drop);
    // The files are empty; only their names count here.
    for (const char* f : {"btcecst.csv", "BTCEMEM_3.CSV", "BTCEMEM_1.CSV", "BTCEBRT_1.CSV", "BTCEPPC_X.CSV",
                          "BTCEPCR_1.CSV", "BTCEHIS.CSV", "BTCENLI.TXT"})
      tarvo::test::WriteFile(drop / f, "");
    std::vector<std::string> got;
    for (const TWorkItem& item : inst.Module().DropFolderItems(drop))
      got.push_back(item.table + "=" + item.base.filename().string());
    if (std::string(market) == "TJB")
      EXPECT_EQ(got, (std::vector<std::string>{"BTCEHIS=BTCEHIS", "BTCEPPC=BTCEPPC_X", "BTCEMEM=BTCEMEM"}));
    else
      EXPECT_EQ(got, (std::vector<std::string>{"BTCEHIS=BTCEHIS", "BTCEPCR=BTCEPCR", "BTCEPPC=BTCEPPC_X",
                                               "BTCEBRT=BTCEBRT", "BTCEMEM=BTCEMEM", "BTCECST=btcecst"}));
  }
}

}  // namespace
}  // namespace tarvo::maint
