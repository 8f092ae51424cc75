// Several workstations on one local database: clerks save jobs while others read the job list,
// each on a connection of its own.
#include "db/names.h"
#include "db/table.h"

#include "support/scratch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace tarvo::db {
namespace {

using namespace std::chrono_literals;

constexpr int kLinesPerJob = 25;

// One save as the parts list saves a job: the next number under the write lock, the header and
// its lines, one transaction.
void SaveJob(Database& local, const std::string& clerk) {
  Transaction tx(local, {tbl::BTCEJB1, tbl::BTCEJB2});
  const std::vector<Record> last = tx.query("SELECT MAX(XC26JBNO) FROM BTCEJB1");
  const int next = last.front().at(0).isNull() ? 1 : std::stoi(last.front().at(0).text()) + 1;
  char number[9];
  std::snprintf(number, sizeof number, "%08d", next);
  tx.table(tbl::BTCEJB1).append({{fld::XC26JBNO, number}, {fld::XC26KJ20, clerk}, {fld::XC26UPTM, "2026-12-13"}});
  for (int line = 1; line <= kLinesPerJob; ++line)
    tx.table(tbl::BTCEJB2)
        .append({{fld::XC26JBNO, number},
                 {fld::XC26ESQ4, line},
                 {fld::XC26PN30, "BK00-40-" + std::to_string(1000 + line)},
                 {fld::XC26QTY2, 1}});
  tx.commit();
}

// One look at the job list: the jobs with lines, then every header with its line count.
void ReadJobList(Database& local, const std::function<void()>& atFirstHeader = {}) {
  local.query("SELECT DISTINCT XC26JBNO FROM BTCEJB2");
  bool first = true;
  local.table(tbl::BTCEJB1).forEach(Select::on(idx::UPTM), [&](const Record& h) {
    if (first && atFirstHeader) atFirstHeader();
    first = false;
    local.table(tbl::BTCEJB2).count(Select::on(idx::PK, Range::equal({h.text(fld::XC26JBNO)})));
    return true;
  });
}

class SharedLocalDatabase : public ::testing::Test {
protected:
  void SetUp() override { bootstrapLocalDatabase(dir.path(), Market::Home); }
  std::unique_ptr<Database> Workstation(int busyMs = Database::kDefaultBusyTimeoutMs) {
    auto local = std::make_unique<Database>("LocalDB");
    local->setPath(dir.path());
    local->setBusyTimeout(busyMs);
    return local;
  }
  std::int64_t Count(std::string_view table) { return Workstation()->table(table).count(); }

  test::ScratchDir dir;
};

// A save waits for the tables as long as another workstation needs them, well beyond the time a
// read waits (200 ms here): for a clerk reading the job list at that moment (the save's commit
// waits until the reading ends), and for another clerk's save.
TEST_F(SharedLocalDatabase, SaveWaitsForAReaderAndAnotherSave) {
  struct Case {
    const char* holder;
    std::function<void(Database&, const std::function<void()>& holding)> hold;
  };
  const Case cases[] = {
      {"a reader",
       [](Database& db, const std::function<void()>& holding) {
         ReadJobList(db, [&] {
           holding();
           std::this_thread::sleep_for(700ms);
         });
       }},
      {"another save",
       [](Database& db, const std::function<void()>& holding) {
         Transaction tx(db, {tbl::BTCEJB2, tbl::BTCEJB1});
         holding();
         std::this_thread::sleep_for(700ms);
         tx.table(tbl::BTCEJB1).append({{fld::XC26JBNO, "90000000"}});
         tx.commit();
       }},
  };
  SaveJob(*Workstation(), "first");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.holder);
    std::promise<void> holding;
    std::future<void> held = std::async(std::launch::async, [&] {
      auto other = Workstation(200);
      c.hold(*other, [&] { holding.set_value(); });
    });
    holding.get_future().wait();
    auto clerk = Workstation(200);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NO_THROW(SaveJob(*clerk, "waiting"));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 400ms) << "the save did not wait";
    EXPECT_NO_THROW(held.get());
  }
  EXPECT_EQ(Count(tbl::BTCEJB1), 4);
}

// Two clerks save jobs as fast as they can while a third keeps reading the job list: no save and
// no read fails, and every job is there with all its lines.
TEST_F(SharedLocalDatabase, TwoSavingClerksAndAReaderNeverMeetALock) {
  constexpr int kSavesPerClerk = 60;
  std::atomic<int> clerksDone{0};
  std::vector<std::string> errors[3];
  const auto clerk = [&](int who) {
    auto local = Workstation();
    for (int i = 0; i < kSavesPerClerk; ++i) {
      try {
        SaveJob(*local, "clerk " + std::to_string(who));
      } catch (const DbError& e) {
        errors[who].push_back(e.what());
      }
    }
    ++clerksDone;
  };
  std::thread first(clerk, 0), second(clerk, 1);
  std::thread reader([&] {
    auto local = Workstation();
    while (clerksDone < 2) {
      try {
        ReadJobList(*local);
      } catch (const DbError& e) {
        errors[2].push_back(e.what());
      }
    }
  });
  first.join();
  second.join();
  reader.join();
  for (const auto& list : errors) EXPECT_TRUE(list.empty()) << list.size() << " failed: " << list.front();
  EXPECT_EQ(Count(tbl::BTCEJB1), 2 * kSavesPerClerk);
  EXPECT_EQ(Count(tbl::BTCEJB2), 2 * kSavesPerClerk * kLinesPerJob);
}

}  // namespace
}  // namespace tarvo::db
