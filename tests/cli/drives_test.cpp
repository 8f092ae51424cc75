/*
 * Tests `tarvo drives` in this process against a mountinfo file written to a scratch directory and
 * passed with --mountinfo. The expected listings leave out the /proc mount, turn the \040 escape
 * into a space, and give each mount a kind from its file system type and source. The backup path
 * from TARVO_BACKUP_DRIVE is added last as removable, with no type or source. The fixture unsets
 * TARVO_CD_DRIVES and sets the backup path for as long as it lives.
 */
#include "cli/cli.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sstream>
#include <string>

#include "support/runcli.h"
#include "support/env.h"
#include "support/files.h"
#include "support/scratch.h"

namespace tarvo {
namespace {

using Output = test::CliOutput;

class TarvoDrives : public ::testing::Test {
protected:
  void SetUp() override {
    // Each line follows the mountinfo layout: the mount point is the fifth field, and the file
    // system type and source follow the " - " separator.
    test::WriteFile(mountInfo_,
                    "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/tarvo-test-disk rw\n"
                    "23 22 0:5 / /proc rw shared:2 - proc proc rw\n"
                    "40 22 11:0 / /media/clerk/CAT\\040CD rw shared:9 - iso9660 /dev/sr0 ro\n"
                    "41 22 0:50 / /srv/cat rw shared:10 - nfs4 server:/cat rw\n");
  }
  test::ScratchDir dir_{"drives"};
  std::filesystem::path mountInfo_ = dir_ / "mountinfo";
  // std::nullopt removes the variable, while backup_ gives a path that contains a space to check
  // its unescaped output.
  test::ScopedEnv cd_{"TARVO_CD_DRIVES", std::nullopt};
  test::ScopedEnv backup_{"TARVO_BACKUP_DRIVE", "/tmp/tarvo backup"};
};

TEST_F(TarvoDrives, JsonListsEachMountWithItsKind) {
  const Output o = test::RunCli({"drives", "--json", "--mountinfo", mountInfo_.string()});
  ASSERT_EQ(o.code, 0) << o.err;
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(o.out), &error);
  ASSERT_EQ(error.error, QJsonParseError::NoError) << o.out;
  const auto drive = [](const char* point, const char* kind, const char* type, const char* source) {
    return QJsonObject{{"mountPoint", point}, {"kind", kind}, {"type", type}, {"source", source}};
  };
  EXPECT_EQ(doc.array(), QJsonArray({drive("/", "fixed", "ext4", "/dev/tarvo-test-disk"),
                                     drive("/media/clerk/CAT CD", "optical", "iso9660", "/dev/sr0"),
                                     drive("/srv/cat", "network", "nfs4", "server:/cat"),
                                     drive("/tmp/tarvo backup", "removable", "", "")}))
      << o.out;
}

TEST_F(TarvoDrives, TableAndUsage) {
  const Output text = test::RunCli({"drives", "--mountinfo", mountInfo_.string()});
  ASSERT_EQ(text.code, 0) << text.err;
  // Columns are padded to fixed widths, and the removable line ends right after its kind, with no
  // trailing spaces for the empty type and source.
  EXPECT_EQ(text.out,
            "Mount point          Kind       Type     Source\n"
            "/                    fixed      ext4     /dev/tarvo-test-disk\n"
            "/media/clerk/CAT CD  optical    iso9660  /dev/sr0\n"
            "/srv/cat             network    nfs4     server:/cat\n"
            "/tmp/tarvo backup    removable\n");
  const Output wrong = test::RunCli({"drives", "--all"});
  EXPECT_EQ(wrong.code, cli::kUsage);
  EXPECT_NE(wrong.err.find("--all"), std::string::npos) << wrong.err;
  // An unreadable mountinfo is a failure whose error names the path, and nothing is printed on
  // stdout, not even an empty JSON array.
  const Output unreadable = test::RunCli({"drives", "--json", "--mountinfo", (dir_ / "missing").string()});
  EXPECT_EQ(unreadable.code, cli::kFailed);
  EXPECT_NE(unreadable.err.find("missing"), std::string::npos) << unreadable.err;
  EXPECT_TRUE(unreadable.out.empty()) << unreadable.out;
}

}  // namespace
}  // namespace tarvo
