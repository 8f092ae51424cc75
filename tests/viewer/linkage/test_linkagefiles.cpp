// The files of start-up linkage mode "4": the request file read, the answer built byte for byte
// against an expected file written by hand, and written whole.
#include "support/env.h"
#include "support/files.h"
#include "support/scratch.h"
#include "viewer/core/recordwriter.h"
#include "viewer/linkage/linkagefiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;

// Test data is found through the `TARVO_TEST_SOURCE_DIR` compile definition.
const fs::path kData = fs::path(TARVO_TEST_SOURCE_DIR) / "data";

TEST(LinkageRequests, ReadUpToTheFirstEmptyLineWithAllTenDigits) {
  std::vector<TLinkageRequest> r;
  std::string error;
  // Four requests are expected from the file.
  ASSERT_TRUE(ReadLinkageRequests(ReadFile(kData / "QK47RA02.TXT"), "CP932", r, error)) << error;
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].ReqNo, 1);
  EXPECT_EQ(r[0].PartCode, "P001");
  EXPECT_EQ(r[0].PartsNo, "90915-YZZD2");
  // 4294967297 is 2^32 + 1, so request numbers must be held in 64 bits.
  EXPECT_EQ(r[1].ReqNo, 4294967297);  // past 32 bits
  EXPECT_EQ(r[1].PartsNo, "BK0010010171");
  EXPECT_EQ(r[2].ReqNo, 3);
  EXPECT_EQ(r[2].PartsNo, "XX");
  EXPECT_EQ(r[3].PartsNo, "044651234567");
}

TEST(LinkageRequests, ARequestNumberThatIsNoNumberFailsTheFile) {
  std::vector<TLinkageRequest> r;
  std::string error;
  // Each input fails: a letter among the ten digits, ten blanks, and a part number byte that does
  // not convert from CP932.
  for (const char* bytes : {"00000000X1P001PART\r\n", "          P001PART\r\n", "0000000001P001\x83\r\n"}) {
    EXPECT_FALSE(ReadLinkageRequests(bytes, "CP932", r, error)) << bytes;
    EXPECT_FALSE(error.empty());
  }
  // An empty input is no error and gives no requests.
  EXPECT_TRUE(ReadLinkageRequests("", "CP932", r, error));
  EXPECT_TRUE(r.empty());
}

// Builds a result row whose kind defaults to " " and quantity to 1.
TRenkei Row(std::int64_t reqNo, std::string code, std::string partsNo, bool checked, int num = 1,
            std::string kind = " ") {
  TRenkei r;
  r.Kind = std::move(kind);
  r.ReqNo = reqNo;
  r.PartCode = std::move(code);
  r.PartsNo = std::move(partsNo);
  r.Checked = checked;
  r.Num = num;
  return r;
}

// Compared byte for byte with the hand-written file. Request 1 has a checked row, so it gets one
// part record and no E002. Request 4294967297 has nothing checked, so one E002. Request 3 is kind
// "E", so E001. Request 5 is checked and priced through the callback.
TEST(LinkageAnswer, PartRecordsE001AndOneE002PerRequest) {
  std::vector<TLinkageRequest> requests;
  std::string error;
  ASSERT_TRUE(ReadLinkageRequests(ReadFile(kData / "QK47RA02.TXT"), "CP932", requests, error));
  std::vector<TRenkei> rows = {
      Row(1, "P001", "90915YZZD2A", false),
      Row(1, "P001", "90915YZZD2AB", true, 2),  // checked: one part record and no E002
      Row(4294967297, "P002", "BK0010010171", false),
      Row(4294967297, "P002", "BK0010010172", false),
      Row(4294967297, "", "BK0010010173", false, 1, ""),  // none checked: one E002
      Row(3, "P003", "", false, 0, "E"),
      Row(5, "P005", "044651234567", true),
  };
  rows[1].PartsName = "OIL FILTER";
  rows[1].Price = Money::parse("1234.5").value();
  std::string name = "A";
  for (int i = 0; i < 12; ++i) name += "ア";
  // "A" followed by twelve double-byte characters exercises the name field's width in CP932 bytes.
  rows[6].PartsName = name;
  // The callback has a price only for 044651234567 and returns nullopt for every other number.
  const TLinkagePrice price = [](const std::string& partsNo) -> std::optional<Money> {
    if (partsNo == "044651234567") return Money::parse("12.5").value();
    return std::nullopt;
  };
  EXPECT_EQ(BuildLinkageAnswer(rows, requests, price, "CP932"), ReadFile(kData / "QK47RA03_mode4.TXT"));
}

TEST(LinkageAnswer, WithoutAVehicleEveryRequestIsE001) {
  const std::string answer = BuildLinkageAnswerWithoutVehicle({{1, "P001", "A"}, {2, "P002", "B"}}, "CP932");
  // Each record is 111 bytes, so the second one starts at offset 111.
  ASSERT_EQ(answer.size(), 2u * (1 + 10 + 4 + 4 + 90 + 2));
  EXPECT_EQ(answer.substr(0, 19), "E0000000001P001E001");
  EXPECT_EQ(answer.substr(111, 19), "E0000000002P002E001");
}

TEST(LinkageAnswer, AQuantityPastItsTwoDigitsIsRefused) {
  // A quantity of 100 needs three digits and throws rather than being cut to two.
  EXPECT_THROW(BuildLinkageAnswer({Row(1, "P001", "X", true, 100)}, {}, {}, "CP932"), TLinkageFieldError);
}

// The answer goes into TEMP. Removing it succeeds, and removing it again when no file is left also
// succeeds.
TEST(LinkageAnswer, WrittenWholeAndAStaleAnswerRemoved) {
  test::ScratchDir dir("linkage");
  test::ScopedEnv temp("TEMP", dir.path().string());
  std::string error;
  ASSERT_TRUE(WriteLinkageAnswer("E0000000001", &error)) << error;
  EXPECT_EQ(ReadFile(dir / kLinkageAnswerFile), "E0000000001");
  ASSERT_TRUE(RemoveStaleLinkageAnswer(&error)) << error;
  EXPECT_FALSE(fs::exists(dir / kLinkageAnswerFile));
  EXPECT_TRUE(RemoveStaleLinkageAnswer(&error));  // none there
}

}  // namespace
}  // namespace tarvo
