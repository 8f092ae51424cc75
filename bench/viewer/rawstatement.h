// One prepared statement on one table file, opened read-only with raw SQLite: the baseline the
// viewer benchmarks measure the table store against. A file or statement that cannot be opened
// ends the benchmark (exit code 2) with the reason.
//
//   RawStatement ntx(folder, "BTCENTX", "SELECT XC26APRT FROM BTCENTX WHERE XC26PSNO = ?");
//   ntx.Bind({section});
//   while (ntx.Step()) use(ntx.Text(0));
#pragma once

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <iostream>
#include <string>

namespace tarvo::bench {

struct RawStatement {
  sqlite3* db = nullptr;
  sqlite3_stmt* st = nullptr;
  RawStatement(const std::filesystem::path& folder, const std::string& table, const std::string& sql) {
    const std::filesystem::path file = folder / (table + ".DB");
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
      Fail("cannot open " + file.string());
    if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
      Fail(file.string() + ": " + sqlite3_errmsg(db));
  }
  ~RawStatement() {
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
  }
  RawStatement(const RawStatement&) = delete;
  RawStatement& operator=(const RawStatement&) = delete;
  // Binds the texts in order (an empty text as null, as the table store stores it).
  RawStatement& Bind(std::initializer_list<std::string> values) {
    sqlite3_reset(st);
    int i = 0;
    for (const std::string& v : values) {
      ++i;
      if (v.empty())
        sqlite3_bind_null(st, i);
      else
        sqlite3_bind_text(st, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    return *this;
  }
  bool Step() { return sqlite3_step(st) == SQLITE_ROW; }
  std::string Text(int i) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return p ? p : "";
  }
  int Int(int i) const { return sqlite3_column_int(st, i); }
  // Whether the bound statement finds a row (the statement is reset afterwards).
  bool Exists() {
    const bool found = Step();
    sqlite3_reset(st);
    return found;
  }

private:
  [[noreturn]] static void Fail(const std::string& why) {
    std::cerr << "raw SQLite: " << why << "\n";
    std::exit(2);
  }
};

}  // namespace tarvo::bench
