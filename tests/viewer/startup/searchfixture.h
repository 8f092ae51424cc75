// A small catalogue for the search tests, written table by table so that each case can name the
// record it is about. One CD folder "A1" with the catalogue "TS1001" (and its root tables), a
// local folder with the pictorial-index groups, the catalogue register and bookmarks.
//
// Sections of TS1001 (language "1"):
//   100010  ENGINE         page P100010; figures 00010 (F100011, every vehicle) and 00020
//                          (F100012: two records, before 2004 or for engine ENG2 - never for
//                          the test vehicle)
//   100020  COOLING        pages P100021 [..2004), P100022 [2004..) with option SUNRF,
//                          P100023 [2004..) for all; figure 00010 (F100021)
//   100030  ACCESSORIES    page P100030, no figures
//   100040  (no name)      pages P100041, P100042, both before 2004; no figures
//   200010  BODY           page P200010; figure 00010 (F200011)
//   AB0010  TRIM           page PAB0010; figure 00010 (FAB0011)
// The test vehicle: line-off 20050101, option set {J1, OPTA}, model variations {ENG1, BODY1}.
#pragma once

#include "db/table.h"
#include "support/files.h"
#include "support/scratch.h"
#include "viewer/core/vehiclecodes.h"
#include "viewer/startup/searchcontext.h"
#include "viewer/startup/searchlists.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tarvo::testing {

namespace fs = std::filesystem;

// Period and codes of a page, figure or part line.
struct App {
  // The defaults give the widest period, "00000000" to "99999999", with an empty base and no
  // codes, so a default App applies at every date; before2004 and from2004 below share the bound
  // 20040101.
  App(std::string f = "00000000", std::string t = "99999999", std::string b = {}, std::vector<std::string> o = {},
      std::vector<std::string> v = {})
      : from(std::move(f)), to(std::move(t)), base(std::move(b)), options(std::move(o)), variations(std::move(v)) {}
  std::string from, to, base;
  std::vector<std::string> options, variations;
};

// Options and then variations are packed into one string, each padded with spaces or cut to six
// characters; the two counts show where the options end. For example, options {"SUNRF"} give
// "SUNRF " with SLSU 1 and SKSU 0.
inline db::FieldValues AppFields(const App& a) {
  std::string table;
  for (const auto& c : a.options) table += (c + "      ").substr(0, 6);
  for (const auto& c : a.variations) table += (c + "      ").substr(0, 6);
  return {{"XC26ECSD", a.from},
          {"XC26ECED", a.to},
          {"XC26SYCD", a.base},
          {"XC26TKT1", table},
          {"XC26SLSU", static_cast<int>(a.options.size())},
          {"XC26SKSU", static_cast<int>(a.variations.size())}};
}

// v is taken by value, so the caller's list stays unchanged. Fields in more are appended without
// checking names, so a name in both lists would appear twice.
inline db::FieldValues With(db::FieldValues v, const db::FieldValues& more) {
  v.insert(v.end(), more.begin(), more.end());
  return v;
}

// Writes a table of the registry (home market) into a folder with the given rows.
inline void WriteTable(const fs::path& folder, const std::string& table, const std::vector<db::FieldValues>& rows,
                       db::Edition edition = db::Edition::Default) {
  // ASSERT_TRUE on setPath returns from this void function when it fails, so no table is created
  // and no rows are written.
  db::Database d("W", db::Access::ReadWrite);
  fs::create_directories(folder);
  ASSERT_TRUE(d.setPath(folder));
  // The table is created from the registry definition only when it is missing, so a second call on
  // the same folder appends to the rows already there.
  if (!d.tableExists(table)) d.createTable(db::tableDef(table, db::Market::Home, edition));
  db::Table t = d.table(table);
  for (const auto& r : rows) t.append(r);
}

// The file holds CRLF-separated key=value lines; the version (01) and month (200501) are fixed and
// only kind and number vary.
inline void WriteVersionFile(const fs::path& cd, const std::string& kind, const std::string& number) {
  test::WriteFile(cd / "BTCEVER.DAT",
                  "XC26GHKB=" + kind + "\r\nXC26ECDV=" + number + "\r\nXC26CVER=01\r\nMKMONTH=200501\r\n");
}

// The catalogue tables of TS1001.
inline void WriteCatalogue(const fs::path& folder) {
  const App all;
  const App before2004{"00000000", "20040101"};
  const App from2004{"20040101", "99999999"};
  // Each page row holds the section, its sequence within the section and its file, followed by the
  // applicability fields.
  const auto page = [](const char* section, int seq, const char* file, const App& a) {
    return With({{"XC26PSNO", section}, {"XC26ESQ3", seq}, {"XC26ILFL", file}}, AppFields(a));
  };
  // Section 100040 gets pages here but no row in BTCESNM below, which is why the table at the top
  // of the file lists it with no name.
  WriteTable(
      folder, "BTCESES",
      {page("100010", 1, "P100010", all), page("100020", 1, "P100021", before2004),
       page("100020", 2, "P100022", App{"20040101", "99999999", "", {"SUNRF"}}), page("100020", 3, "P100023", from2004),
       page("100030", 1, "P100030", all), page("100040", 1, "P100041", before2004),
       page("100040", 2, "P100042", App{"00000000", "20040101", "", {"SUNRF"}}), page("200010", 1, "P200010", all),
       page("AB0010", 1, "PAB0010", all)});
  // These names use groups 11 and 31; group 31 has no BTCEPIN row below.
  WriteTable(folder, "BTCESNM",
             {{{"XC26ALAA", "1"}, {"PCGPCONO", "11"}, {"XC26PSNO", "100010"}, {"XC26ESEN", "ENGINE"}},
              {{"XC26ALAA", "1"}, {"PCGPCONO", "11"}, {"XC26PSNO", "100020"}, {"XC26ESEN", "COOLING"}},
              {{"XC26ALAA", "1"}, {"PCGPCONO", "11"}, {"XC26PSNO", "100030"}, {"XC26ESEN", "ACCESSORIES"}},
              {{"XC26ALAA", "1"}, {"PCGPCONO", "31"}, {"XC26PSNO", "200010"}, {"XC26ESEN", "BODY"}},
              {{"XC26ALAA", "1"}, {"PCGPCONO", "31"}, {"XC26PSNO", "AB0010"}, {"XC26ESEN", "TRIM"}}});
  // Figure rows repeat the language "1" and carry a figure number next to the section, so one
  // figure number can have several records.
  const auto figure = [](const char* section, const char* number, int seq, const char* file, const App& a,
                         const char* name) {
    return With({{"XC26ALAA", "1"},
                 {"XC26PSNO", section},
                 {"PCGIDINO", number},
                 {"XC26ESQ3", seq},
                 {"XC26ILFL", file},
                 {"XC26IDNM", name}},
                AppFields(a));
  };
  // Figure 00020 has two records: one before 20040101, and one from 20040101 limited to ENG2. The
  // test vehicle (20050101, ENG1) fits neither.
  WriteTable(folder, "BTCEILB",
             {figure("100010", "00010", 1, "F100011", all, "CYLINDER HEAD"),
              figure("100010", "00020", 2, "F100012", before2004, "HEAD COVER"),
              figure("100010", "00020", 3, "F100012", App{"20040101", "99999999", "", {}, {"ENG2"}}, "HEAD COVER"),
              figure("100020", "00010", 1, "F100021", all, "RADIATOR"),
              figure("200010", "00010", 1, "F200011", all, "FRONT DOOR"),
              figure("AB0010", "00010", 1, "FAB0011", all, "SEAT TRIM")});
  // seq is captured by reference and shared by every line, so XC26ESQ3 runs from 1 to 16 across
  // the whole table rather than restarting per section.
  int seq = 0;
  const auto line = [&](const char* section, const char* dcode, const char* part, const char* kind, const App& a) {
    return With({{"XC26PSNO", section},
                 {"XC20DCOD", dcode},
                 {"XC26APRT", part},
                 {"XC26ESQ3", ++seq},
                 {"XC26QTYK", "1"},
                 {"XC26QTY2", 1},
                 {"XC26HPNK", kind}},
                AppFields(a));
  };
  // EB2001 changes part number at 20050101, the test vehicle's default line-off date; the two
  // EB2002 lines differ only by option, OPTA (in the vehicle's set) against OPTX.
  WriteTable(folder, "BTCENTX",
             {line("100010", "EA1001", "BK0A101A01", "1", all), line("100010", "EA1002", "BK0A101B01", "0", all),
              line("100010", "EA1003", "BK0A101C01", "0", all), line("100010", "EA1004", "BK0A101D01", "0", all),
              line("100010", "EA1005", "BK0A101E01", "0", all), line("100010", "EA1006", "BK0A101F01", "0", all),
              line("100010", "EA1008", "BK0A101H01", "0", all), line("100010", "EA1090", "9928010612", "0", all),
              line("100010", "EB2001", "BK0A201A01", "0", App{"00000000", "20050101"}),
              line("100010", "EB2001", "BK0A201B01", "0", App{"20050101", "99999999"}),
              line("100010", "EB2002", "BK0A202A01", "0", App{"00000000", "99999999", "", {"OPTA"}}),
              line("100010", "EB2002", "BK0A202B01", "0", App{"00000000", "99999999", "", {"OPTX"}}),
              line("100020", "EA1001", "BK0A101A01", "1", all), line("100030", "EA1001", "ZZZZ101A01", "1", all),
              line("200010", "EA1001", "BK0A101A01", "1", all), line("200010", "EA1007", "XY9Z101G01", "0", all)});
  // This is a single row for line EA1001 / BK0A101A01 of section 100010, with the full period.
  WriteTable(folder, "BTCECLR",
             {{{"XC26PSNO", "100010"},
               {"XC20DCOD", "EA1001"},
               {"XC26APRT", "BK0A101A01"},
               {"XC26AIRO", "71"},
               {"XC26ECSD", "00000000"},
               {"XC26ECED", "99999999"}}});
  // Of these groups only 11 also appears in BTCESNM; 12, 21 and 51 have no sections.
  WriteTable(folder, "BTCEPIN",
             {{{"XC26ALAA", "1"}, {"PCGPCONO", "11"}, {"XC26PINM", "ENGINE"}},
              {{"XC26ALAA", "1"}, {"PCGPCONO", "12"}, {"XC26PINM", "FUEL"}},
              {{"XC26ALAA", "1"}, {"PCGPCONO", "21"}, {"XC26PINM", "TRANSMISSION"}},
              {{"XC26ALAA", "1"}, {"PCGPCONO", "51"}, {"XC26PINM", "ACCESSORIES"}}});
  // Group 12 is tied only to ENG2, while group 21 has one row for ENG2 and one for ENG1 with
  // BODY1; the test vehicle has ENG1 and BODY1.
  WriteTable(folder, "BTCEMPI",
             {{{"PCGPCONO", "12"}, {"XC26MV01", "ENG2"}},
              {{"PCGPCONO", "21"}, {"XC26MV01", "ENG2"}},
              {{"PCGPCONO", "21"}, {"XC26MV01", "ENG1"}, {"XC26MV02", "BODY1"}}});
}

// The CD root tables: part names and hot spots.
inline void WriteRoot(const fs::path& cd) {
  // Some texts contain %, _, a backslash and an apostrophe, and EA1007 and EA1008 differ only by a
  // backslash versus a space.
  const auto name = [](const char* dcode, const char* text) {
    return db::FieldValues{{"XC26ALAA", "1"}, {"XC20DCOD", dcode}, {"XC26PRNM", text}};
  };
  WriteTable(cd, "BTCEPNM",
             {name("EA1001", "CYLINDER HEAD"), name("EA1002", "GASKET,CYLINDER HEAD"), name("EA1003", "COVER,HEAD"),
              name("EA1004", "CLIP 10% A_B"), name("EA1005", "SEAL 10X AXB"), name("EA1006", "O'RING"),
              name("EA1007", "PIPE\\JOINT"), name("EA1008", "PIPE JOINT"), name("EA1090", "BOLT,FLANGE"),
              name("EB2001", "TENSIONER"), name("EB2002", "SENSOR")});
  const auto label = [](const char* file, const char* kind, const char* text) {
    return db::FieldValues{{"XC26ILFL", file}, {"XC26ECHK", kind}, {"XC26ECHR", text}};
  };
  // Kind "1" labels carry part codes (XC20DCOD values) and kind "2" labels carry part numbers
  // (XC26APRT values). One label sits on page file P100030 rather than on a figure, and EA1007 is
  // labelled only on F200011.
  WriteTable(cd, "BTCECHR",
             {label("F100011", "1", "EA1001"), label("F100011", "2", "BK0A101A01"), label("F100011", "1", "EA1004"),
              label("F100011", "1", "EA1005"), label("F100011", "1", "EA1006"), label("F100011", "1", "EA1008"),
              label("F100011", "1", "EA1090"), label("F100011", "1", "EB2001"), label("F100011", "1", "EB2002"),
              label("F100012", "1", "EA1002"), label("F100012", "1", "EA1003"), label("F100021", "2", "BK0A101A01"),
              label("P100030", "2", "ZZZZ101A01"), label("F200011", "1", "EA1001"), label("F200011", "1", "EA1007")});
}

// The local tables: pictorial-index groups, catalogue register, bookmarks.
inline void WriteLocal(const fs::path& local) {
  const auto group = [](const char* first, const char* code, const char* name) {
    return db::FieldValues{{"XC26ALAA", "1"}, {"PCGPCON1", first}, {"XC26EPGR", code}, {"XC26PGNM", name}};
  };
  // Group "0" is named ALL and sits beside groups 1 and 2.
  WriteTable(local, "BTCEPIG",
             {group("0", "0", "ALL"), group("1", "1", "ENGINE & FUEL"), group("2", "2", "DRIVE TRAIN")});
  // Year, month, VIN and the kind fields are the same for every row; only the number, language,
  // name and CD number vary.
  const auto cat = [](const char* no, const char* lang, const char* name, const char* cd) {
    return db::FieldValues{{"XC26GPCG", no},     {"XC26ALAA", lang},     {"XC26CRNM", name},
                           {"XC26CYYF", "2005"}, {"XC26CYMF", "200501"}, {"VIN", "   TS1P    100001"},
                           {"XC26RLKB", "R"},    {"XC26GHKB", "A"},      {"XC26ECDV", cd}};
  };
  // TS1001 has two language-1 rows with different names, "TS 201" contains a space, and TS3001
  // points to CD 3, while SearchShop writes only the CD folder A1.
  WriteTable(
      local, "BTCECAT",
      {cat("TS1001", "1", "TESTA", "1"), cat("TS1001", "1", "TESTA SPORT", "1"), cat("TS1001", "2", "テスタ", "1"),
       cat("TS 201", "2", "テスタ バン", "1"), cat("TS3001", "1", "TESTC", "3")});
  const auto mark = [](const char* cat, const char* section, const char* figure, const char* note, const char* time) {
    return db::FieldValues{
        {"XC26GPCG", cat}, {"XC26PSNO", section}, {"PCGIDINO", figure}, {"XC26KJ20", note}, {"XC26UPTM", time}};
  };
  // The third bookmark belongs to TS3001, so it is not one of the open catalogue's bookmarks.
  WriteTable(local, "BTCEBMK",
             {mark("TS1001", "100010", "00010", "HEAD", "2005-03-01 10:00:00.000"),
              mark("TS1001", "100010", "00020", "COVER", "2005-03-02 10:00:00.000"),
              mark("TS3001", "200010", "00010", "OTHER CATALOGUE", "2005-03-03 10:00:00.000")});
}

// The catalogue, its CD and the local folder, bound like the viewer's connections, and a vehicle
// that the tests switch between "none", "catalogue only" and "identified".
struct SearchShop {
  // root holds the CD folder A1 and the local folder; catalogue is TS1001 inside the CD.
  fs::path root, cd, catalogue, local;
  db::Database catalogDB{"CatalogDB", db::Access::ReadOnly};
  db::Database rootDB{"RootDB", db::Access::ReadOnly};
  db::Database localDB{"LocalDB", db::Access::ReadWrite};
  std::string chrIndex = "FLCHR";
  TJobRec job;
  std::vector<CodeSet> optionSets, variationSets;
  TSearchLists lists;
  // context is declared after everything it is built from, because members are initialised in
  // declaration order; moving it up would hand it unconstructed objects.
  TSearchContext context{catalogDB, rootDB, localDB, chrIndex, job, optionSets, variationSets};

  // Every file is written before the databases are bound. EXPECT_TRUE lets construction go on
  // after a failed setPath, so the test then fails later.
  explicit SearchShop(const std::string& name) {
    root = test::FreshDir(name);
    cd = root / "A1";
    catalogue = cd / "TS1001";
    local = root / "local";
    WriteVersionFile(cd, "A", "1");
    WriteCatalogue(catalogue);
    WriteRoot(cd);
    WriteLocal(local);
    EXPECT_TRUE(catalogDB.setPath(catalogue));
    EXPECT_TRUE(rootDB.setPath(cd));
    EXPECT_TRUE(localDB.setPath(local));
    OpenCatalogueOnly();
  }
  // The catalogue chosen by name: no vehicle, no applicability filtering.
  void OpenCatalogueOnly() {
    // Resetting job to a default TJobRec clears the Identified flag and line-off date that
    // Identify may have set.
    job = TJobRec{};
    job.CatalogNo = "TS1001";
    job.Language = "1";
    optionSets.clear();
    variationSets.clear();
  }
  // The test vehicle (see the top of this file).
  void Identify(const std::string& lineOff = "20050101") {
    // Identify starts from OpenCatalogueOnly, so nothing from an earlier vehicle is left over
    // before the identified fields are set.
    OpenCatalogueOnly();
    job.Identified = true;
    job.LineOffDate = lineOff;
    optionSets = {{"J1", "OPTA"}};
    variationSets = {{"ENG1", "BODY1"}};
  }
};

}  // namespace tarvo::testing
