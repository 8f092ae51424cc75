// The steps of the local import and export dialogs: overwriting a set, its old files, the
// conditions question, the log name, the messages.
#include <gtest/gtest.h>

#include "localdata_test.h"

#include "maint/tdatatransfer.h"

namespace tarvo::maint {
namespace {

using tarvo::test::ReadFile;
using tarvo::test::WriteFile;
using test::LocalInstallation;
namespace fs = std::filesystem;

TEST(LocalTransfer, ExportAgainAsksOnceAndRemovesOnlyTheOldFilesOfTheSet) {
  LocalInstallation inst;
  inst.Db().table("BTCEPCR").append(
      {{"XC26EDST", "GB"}, {"XC26ALAA", "1"}, {"XC26PN12", "P1"}, {"XC26PN30", "Q1"}, {"XC26EUGR", "D"}});
  const fs::path out = inst.Dir() / "OUT";
  fs::create_directories(out);
  // PCR_3.CSV and PCR.CND belong to the old PCR set; PCRX_1.CSV only shares the prefix.
  WriteFile(out / "PCR_3.CSV", "old french\r\n");
  WriteFile(out / "PCR.CND", "XC26ALAA=3\r\n");
  WriteFile(out / "PCRX_1.CSV", "another set\r\n");
  // One answer: Yes to the overwrite question.
  inst.Prompts().answers = {MsgResult::Yes};
  TDataLocalTransfer transfer(inst.Common(), inst.Module());
  // A file name with a language suffix is reduced to the set's base, "PCR", for both the question
  // and the new files.
  const TTransferOutcome r = transfer.Export(MaintTable::Conversions, (out / "PCR_3.CSV").string(), true, {});
  EXPECT_EQ(r.result, 1);
  EXPECT_TRUE(r.closeDialog);
  EXPECT_EQ(r.base, (out / "PCR").string());
  // One question covers the whole set, even though two old files belong to it.
  EXPECT_EQ(inst.Prompts().Texts(), (std::vector<std::string>{"PCR is already saved.\nOverwrite?",
                                                              "Export to PCR_3.CSV successfully completed."}));
  // The only row is language 1, so PCR_1.CSV is written. The old PCR_3.CSV and PCR.CND are
  // deleted, and PCRX_1.CSV is untouched.
  EXPECT_TRUE(fs::exists(out / "PCR_1.CSV"));
  EXPECT_FALSE(fs::exists(out / "PCR_3.CSV"));
  EXPECT_FALSE(fs::exists(out / "PCR.CND"));
  EXPECT_EQ(ReadFile(out / "PCRX_1.CSV"), "another set\r\n");
}

TEST(LocalTransfer, ExportDeclinedLeavesTheOldSet) {
  LocalInstallation inst;
  const fs::path out = inst.Dir() / "OUT";
  fs::create_directories(out);
  WriteFile(out / "PRICE.CSV", "old\r\n");
  inst.Prompts().answers = {MsgResult::No};
  TDataLocalTransfer transfer(inst.Common(), inst.Module());
  // Declining gives -2 and leaves the old file as it was.
  EXPECT_EQ(transfer.Export(MaintTable::Prices, (out / "PRICE.CSV").string(), true, {}).result, -2);
  EXPECT_EQ(ReadFile(out / "PRICE.CSV"), "old\r\n");
}

TEST(LocalTransfer, ImportShowsTheConditionsAndLogsToTheTablesLog) {
  LocalInstallation inst;
  const fs::path in = inst.Dir() / "IN";
  fs::create_directories(in);
  WriteFile(in / "PRICE_1.CSV", "XC26PN12,XC26HNKK,XC26DLPR,XC26DNPR\r\nP1,2,,\r\n");
  // The conditions file carries the same "_1" suffix as the data file.
  WriteFile(in / "PRICE_1.CND", "XC26PN12=P%\r\n");
  // With the shared log closed, the import opens the table's own log, BTCEPPC.log.
  inst.Common().CloseLog();
  inst.Common().BackupDir = (inst.Dir() / "backup").string();
  // Yes to the conditions question.
  inst.Prompts().answers = {MsgResult::Yes};
  TDataLocalTransfer transfer(inst.Common(), inst.Module());
  const TTransferOutcome r = transfer.Import(MaintTable::Prices, (in / "PRICE_1.CSV").string(), true, true, {});
  EXPECT_EQ(r.result, 1);
  EXPECT_TRUE(r.reloadNeeded);
  ASSERT_EQ(inst.Prompts().shown.size(), 2u);
  // Each condition is shown as "column = 'value'" between a fixed warning and the question.
  EXPECT_EQ(inst.Prompts().shown[0].text,
            "The specified file is generated under the following conditions.\nXC26PN12 = 'P%'\nSome data may be lost "
            "upon execution.\n Do you want to continue?");
  EXPECT_EQ(inst.Prompts().shown[1].text, "Import from PRICE_1.CSV successfully completed.");
  const std::string log = ReadFile(inst.Local() / "LOG" / "BTCEPPC.log");
  EXPECT_NE(log.find("Import file: " + (in / "PRICE_1.CSV").string()), std::string::npos) << log;
  EXPECT_EQ(inst.Rows("BTCEPPC"), (std::vector<std::string>{"P1|2.0000||"}));
  // The table is backed up into BackupDir before the import.
  EXPECT_TRUE(fs::exists(inst.Dir() / "backup" / "BTCEPPC.DB"));

  // A set that is not there: its name, nothing else.
  inst.Prompts().shown.clear();
  // A set that does not exist gives -2 and a single message naming the base.
  EXPECT_EQ(transfer.Import(MaintTable::Conversions, (in / "PCR.CSV").string(), true, true, {}).result, -2);
  EXPECT_EQ(inst.Prompts().Texts(), std::vector<std::string>{"PCR does not exist."});
}

}  // namespace
}  // namespace tarvo::maint
