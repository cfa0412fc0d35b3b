// The station's journal: what it refuses to open, what survives a killed writer, and the
// backlog it keeps while the line's server is away.
#include <signal.h>
#include <sys/wait.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <chrono>
#include <thread>

#include "../cli/processes.h"
#include "fakes/temp_dir.h"
#include "postgres_server.h"
#include "record_samples.h"
#include "records/line_forwarder.h"
#include "records/station_journal.h"

namespace korvex {
namespace {

using testing::PostgresServer;
using testing::SampleRecord;
using testing::TempDir;

// A SQLite file made with plain SQL, as another program would.
void MakeSqliteFile(const std::string& path, const QStringList& statements) {
  {
    // The handle lives in its own block because Qt wants every copy of a connection gone before
    // removeDatabase drops its name.
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "foreign");
    db.setDatabaseName(QString::fromStdString(path));
    ASSERT_TRUE(db.open());
    for (const QString& sql : statements) ASSERT_TRUE(QSqlQuery(db).exec(sql)) << sql.toStdString();
    db.close();
  }
  QSqlDatabase::removeDatabase("foreign");
}

// Each row breaks the file in another way: no database at all, a database with unrelated tables,
// and our table names with schema version 99. The refusal must name the path and the reason, so
// the operator knows which file is meant.
TEST(StationJournal, ADamagedOrForeignFileIsRefusedByNameAndLeftAsItIs) {
  const struct {
    const char* what;
    QStringList statements;  // empty: the file's bytes are not a database
    const char* reason;
  } kCases[] = {
      {"not a database", {}, "not a records store"},
      {"another program's",
       {"CREATE TABLE parts (number TEXT)", "INSERT INTO parts VALUES ('A-1')"},
       "another program"},
      {"a newer version's",
       {"CREATE TABLE records (id TEXT)", "CREATE TABLE records_schema (version INTEGER)",
        "INSERT INTO records_schema VALUES (99)"},
       "newer version"},
  };
  for (const auto& test : kCases) {
    TempDir dir;
    const std::string path = dir.Path("records.sqlite");
    if (test.statements.isEmpty())
      dir.Write("records.sqlite",
                std::string("this is not SQLite at all, but some station's notes\n").append(4096, 'x'));
    else
      MakeSqliteFile(path, test.statements);
    // Taken before the open, so that even a changed header byte in the refused file shows up in
    // the comparison below.
    const std::string before = TempDir::Read(path);

    std::string error;
    EXPECT_FALSE(StationJournal::Open(path, error)) << test.what;
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(test.reason), std::string::npos) << error;
    // Compared inside EXPECT_TRUE so that a failure prints the case's name and not two binary
    // files.
    EXPECT_TRUE(TempDir::Read(path) == before) << test.what;
    // SQLite keeps this file beside a database in write-ahead mode; finding one would mean the
    // refused file had been switched over or written to.
    EXPECT_FALSE(std::filesystem::exists(path + "-wal")) << test.what;
  }
}

TEST(StationJournal, AFolderThatCannotHoldTheFileIsAClearError) {
  TempDir dir;
  std::string error;
  // SQLite creates a missing file but not a missing folder, so the open has to fail and name the
  // path.
  EXPECT_FALSE(StationJournal::Open(dir.Path("missing/records.sqlite"), error));
  EXPECT_NE(error.find("missing/records.sqlite"), std::string::npos) << error;
}

// A writer killed with SIGKILL between two records leaves every record it had committed.
TEST(StationJournal, RecordsWrittenBeforeAKillAreThereAfterIt) {
  TempDir dir;
  const std::string path = dir.Path("records.sqlite");
  const std::string progress = dir.Path("progress");
  // The writer is a separate program because SIGKILL gives it no chance to flush or clean up,
  // which a thread of this test could not imitate.
  const pid_t writer = e2e::Spawn({e2e::Program("tests/records/records_writer"), path, progress},
                                  e2e::Environment({}), dir.Path("out"), dir.Path("err"));
  ASSERT_GT(writer, 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Waits for 40 commits, or gives up after 20 seconds. The writer is still busy when the kill
  // lands, so the kill may hit any step of a write.
  while (TempDir::Read(progress).size() < 40 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ::kill(writer, SIGKILL);
  ::waitpid(writer, nullptr, 0);
  // One character per committed record.
  const size_t committed = TempDir::Read(progress).size();
  // Counted after waitpid, when the writer can add no more. If it never got going, its error
  // output explains the failure.
  ASSERT_GE(committed, 40u) << TempDir::Read(dir.Path("err"));

  std::string error;
  auto journal = StationJournal::Open(path, error);
  ASSERT_TRUE(journal) << error;
  int64_t count = 0;
  ASSERT_EQ(journal->Store().ForEach({},
                                     [&](const ProductionRecord&) {
                                       ++count;
                                       return true;
                                     }),
            "");
  EXPECT_GE(count, static_cast<int64_t>(committed));
  // The progress character follows the commit, so a kill between the two leaves one record more
  // than characters: 57 characters allow 57 or 58 records, but never 56.
  EXPECT_LE(count, static_cast<int64_t>(committed) + 1);  // the one being committed at the kill
  std::vector<std::string> problems;
  ASSERT_EQ(journal->Store().Verify(problems, count), "");
  // GoogleTest evaluates the streamed part only when the check fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
}

// Follows records through a server outage: two go straight through, four pile up in the journal
// while the server is stopped, and all four arrive after the restart. The last part repeats a
// delivery the server already has. Reading the server's store at the end shows whether any record
// was lost, doubled or moved.
TEST(StationJournal, TheBacklogWaitsForTheServerAndReachesItOnce) {
  PostgresServer& server = PostgresServer::Shared();
  ASSERT_EQ(server.Error(), "");
  const std::string url = server.NewDatabase();
  std::string error;
  const auto location = ParsePostgresUrl(url, error);
  ASSERT_TRUE(location) << error;
  TempDir dir;
  auto journal = StationJournal::Open(dir.Path("records.sqlite"), error);
  ASSERT_TRUE(journal) << error;
  LineForwarder forwarder(*location);

  std::vector<std::string> ids;
  // The write to the journal must succeed even with the server down; only the outcome of
  // forwarding is returned. Passing true makes the forwarder try at once, whatever failed before.
  const auto write = [&](int minute) {
    ProductionRecord record = SampleRecord("auto", minute);
    EXPECT_TRUE(journal->Write(record).ok);
    ids.push_back(record.id);
    return forwarder.Forward(*journal, true);
  };
  EXPECT_TRUE(write(0).ok);
  EXPECT_TRUE(write(1).ok);
  ASSERT_TRUE(server.Stop());
  for (int minute = 2; minute < 6; ++minute) {
    const RecordOutcome outcome = write(minute);
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.error.find("records server"), std::string::npos) << outcome.error;
    // Connection errors end up in front of people, so the text must not carry the login's secret.
    EXPECT_EQ(outcome.error.find("password"), std::string::npos) << outcome.error;
  }
  // Minutes 2 to 5 were written during the outage, and a failed attempt takes none of them off the
  // backlog.
  EXPECT_EQ(journal->Waiting(), 4);
  // Without `now`, an attempt right after a failure waits its pause instead of stalling again.
  EXPECT_FALSE(forwarder.Forward(*journal).ok);
  ASSERT_TRUE(server.Start());
  const RecordOutcome back = forwarder.Forward(*journal, true);
  EXPECT_TRUE(back.ok) << back.error;
  EXPECT_EQ(journal->Waiting(), 0);
  // A batch the server took but the journal did not hear of is sent again: still once.
  ProductionRecord again = SampleRecord("auto", 7);
  ASSERT_TRUE(journal->Write(again).ok);
  StoreOpening line = RecordStore::OpenPostgres(*location);
  ASSERT_TRUE(line.store) << line.error;
  // Puts the record on the server behind the journal's back. The journal still counts it as
  // waiting, so the next Forward sends an id that is already there and must succeed all the same.
  ASSERT_TRUE(line.store->InsertNew({again}).ok);
  EXPECT_TRUE(forwarder.Forward(*journal, true).ok);
  ids.push_back(again.id);

  std::vector<std::string> stored;
  ASSERT_EQ(line.store->ForEach({},
                                [&](const ProductionRecord& r) {
                                  stored.push_back(r.id);
                                  return true;
                                }),
            "");
  // Seven ids in the order written, minutes 0 to 5 and then 7; a doubled, lost or reordered record
  // breaks the equality.
  EXPECT_EQ(stored, ids);
}

TEST(StationJournal, ADatabaseWithAnotherRecordsTableIsRefused) {
  PostgresServer& server = PostgresServer::Shared();
  ASSERT_EQ(server.Error(), "");
  std::string error;
  const auto location = ParsePostgresUrl(server.NewDatabase(), error);
  ASSERT_TRUE(location) << error;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "other");
    db.setHostName(QString::fromStdString(location->host));
    db.setDatabaseName(QString::fromStdString(location->database));
    db.setUserName(QString::fromStdString(location->user));
    ASSERT_TRUE(db.open());
    // Same table name as ours but other columns, so the name alone must not be enough to accept
    // the database.
    ASSERT_TRUE(QSqlQuery(db).exec("CREATE TABLE records (invoice TEXT)"));
    db.close();
  }
  // Closes the test's own connection first, so the store opens the database on a connection of its
  // own.
  QSqlDatabase::removeDatabase("other");
  const StoreOpening opening = RecordStore::OpenPostgres(*location);
  EXPECT_FALSE(opening.store);
  EXPECT_NE(opening.error.find("not ours"), std::string::npos) << opening.error;
}

}  // namespace
}  // namespace korvex
