// The records the command line's device operations leave, against a simulated programmer on a
// pty: read back with `records --json`, forwarded to a real PostgreSQL server that goes away
// mid-series, and kept whole when the program is killed mid-run.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <map>
#include <random>
#include <set>

#include "../cli/processes.h"
#include "postgres_server.h"

namespace korvex {
namespace {

using e2e::Program;
using e2e::RunProgram;
using e2e::RunResult;
using e2e::SimProcess;
using testing::PostgresServer;

constexpr const char* kChip = "uPD70F3426x";

// The same seed gives the same bytes on each run, while seeds 1 and 2 give the two different
// images that the failing verify needs.
std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 generator(seed);
  std::string bytes(n, '\0');
  for (char& b : bytes) b = static_cast<char>(generator());
  return bytes;
}

bool Has(const std::string& text, const std::string& needle) {
  return text.find(needle) != std::string::npos;
}

// The members of each JSON Lines event of type `event`.
std::vector<QJsonObject> Events(const std::string& out, const char* event) {
  std::vector<QJsonObject> events;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    // A line that is not JSON parses to an empty object, whose event is an empty text, so log
    // lines between the events are skipped.
    const QJsonObject object = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
    if (object.value("event").toString() == event) events.push_back(object);
  }
  return events;
}

// An absent key, a null and a number also come back as "", so numeric members are read through
// value() instead.
std::string Text(const QJsonObject& object, const char* key) {
  return object.value(key).toString().toStdString();
}

// Runs the command line program against simulated programmers. The data folder lies inside dir, so
// the processes a test starts share one journal and separate tests do not.
class RecordsOfOperations : public ::testing::Test {
 protected:
  e2e::TempDir dir;

  std::string Write(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = dir.Path() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  std::vector<std::string> Environment() const {
    return {"XDG_DATA_HOME=" + (dir.Path() / "data").string(), "KORVEX_PORTS=", "KORVEX_STATION=line3-a",
            "KORVEX_RECORDS="};
  }
  // Without a simulator no --port is passed, which is how the records subcommand is run.
  RunResult Cli(std::vector<std::string> args, const SimProcess* sim = nullptr) {
    args.insert(args.begin(), Program("src/cli/korvex715car-cli"));
    if (sim) args.insert(args.end(), {"--port", sim->Link()});
    // A short operation timer: the watchdog's 1000 ticks of silence take a second.
    std::vector<std::string> env = Environment();
    env.push_back("KORVEX_TIMER1_MS=1");
    return RunProgram(args, env, dir);
  }
  // A non-fatal check, because gtest's ASSERT macros cannot be used in a function that returns a
  // value. After a failure the list may be empty, so callers assert its size before indexing.
  std::vector<QJsonObject> Records(std::vector<std::string> args = {}) {
    args.insert(args.begin(), {"records", "--json"});
    const RunResult listed = Cli(args);
    EXPECT_EQ(listed.exitCode, 0) << listed.out << listed.err;
    return Events(listed.out, "record");
  }
};

// The CRC the log showed when the file was loaded.
std::string LoggedCrc(const std::string& log) {
  const std::string head = "> 目标文件CRC32 CheckSum = ";
  const size_t at = log.find(head);
  // Ten characters are "0x" and eight hex digits, as in 0x1A2B3C4D. A log without the heading
  // gives "", which the caller checks for before comparing.
  return at == std::string::npos ? std::string() : log.substr(at + head.size(), 10);
}

TEST_F(RecordsOfOperations, AnAutomaticRunAFailedVerifyATimeoutAndAHangUpLeaveTheirRecords) {
  const std::string app = Write("app.bin", RandomBytes(64 * 1024, 1));
  const std::string other = Write("other.bin", RandomBytes(64 * 1024, 2));
  // Declared outside the block because the CRC in this log is compared after the simulator is
  // gone.
  std::string autoLog;
  {
    SimProcess sim(dir, {"--fill-random", "5"});
    ASSERT_TRUE(sim.Ready());
    const RunResult run = Cli({"auto", "--chip", kChip, "--file", app}, &sim);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    autoLog = run.out;
    // The simulated chip still holds app.bin from the automatic run, so comparing it with
    // other.bin has to fail.
    EXPECT_EQ(Cli({"verify", "--chip", kChip, "--file", other}, &sim).exitCode, 1);
  }
  {
    // Each simulator has its own link name, which lets the port in a record show which run it
    // belongs to.
    SimProcess sim(dir, {"--silent-after", "1"}, "ttySilent");  // the probe, then nothing
    ASSERT_TRUE(sim.Ready());
    EXPECT_EQ(Cli({"erase", "--chip", kChip}, &sim).exitCode, 1);
  }
  {
    SimProcess sim(dir, {"--hangup-after", "3"}, "ttyGone");  // the probe and two frames
    ASSERT_TRUE(sim.Ready());
    EXPECT_EQ(Cli({"program", "--chip", kChip, "--file", app}, &sim).exitCode, 1);
  }

  const std::vector<QJsonObject> records = Records();
  ASSERT_EQ(records.size(), 4u);
  // In the order the operations ran, which is also the order they are listed in. The last two have
  // no result code: the programmer did not answer, so there is none to store.
  const struct {
    const char* operation;
    const char* result;
    bool hasCode;
    const char* port;
  } kExpected[] = {
      {"auto", "ok", true, "/ttyVCP0"},
      {"verify", "数据编程校验错误!", true, "/ttyVCP0"},
      {"erase", "操作超时！", false, "/ttySilent"},
      {"program", "hang-up: the line to the programmer was lost", false, "/ttyGone"},
  };
  // A set drops duplicates, so four entries at the end prove four different ids.
  std::set<std::string> ids;
  for (size_t i = 0; i < records.size(); ++i) {
    const QJsonObject& r = records[i];
    EXPECT_EQ(Text(r, "operation"), kExpected[i].operation);
    EXPECT_EQ(Text(r, "result"), kExpected[i].result) << kExpected[i].operation;
    EXPECT_EQ(!r.value("result_code").isNull(), kExpected[i].hasCode) << kExpected[i].operation;
    EXPECT_EQ(Text(r, "station"), "line3-a");
    EXPECT_EQ(Text(r, "chip"), kChip);
    EXPECT_EQ(Text(r, "family"), "V850");
    EXPECT_EQ(Text(r, "device"), "Korvex715Car");
    // The link lies in the temporary folder, so just the end of the path is known beforehand.
    EXPECT_TRUE(Text(r, "port").ends_with(kExpected[i].port)) << Text(r, "port");
    EXPECT_TRUE(Text(r, "started_at").ends_with("Z")) << Text(r, "started_at");
    // The default of -1 makes a missing duration fail, while a run of 0 ms still passes.
    EXPECT_GE(r.value("duration_ms").toInteger(-1), 0);
    EXPECT_GT(r.value("bytes_sent").toInteger(), 0);
    EXPECT_FALSE(Text(r, "hash").empty());
    ids.insert(Text(r, "id"));
  }
  EXPECT_EQ(ids.size(), 4u) << "every record has an id of its own";
  const std::string crc = LoggedCrc(autoLog);
  ASSERT_FALSE(crc.empty()) << autoLog;
  // The record must carry the CRC the operator saw in the log, not one worked out from other
  // bytes.
  EXPECT_EQ(Text(records[0], "main_crc32"), crc);
  EXPECT_EQ(Text(records[0], "main_file"), app);
  EXPECT_EQ(records[0].value("main_size").toInteger(), 64 * 1024);
  EXPECT_EQ(Text(records[3], "main_crc32"), crc) << "the same file, the same CRC";
  EXPECT_EQ(Text(records[2], "main_file"), "") << "an erase sends no image";

  const RunResult verified = Cli({"records", "--verify"});
  EXPECT_EQ(verified.exitCode, 0) << verified.out << verified.err;
}

TEST_F(RecordsOfOperations, RecordsRequiredAndAnUnwritableJournalStopBeforeThePort) {
  // The data folder is a file: no journal can be made there.
  std::filesystem::create_directories(dir.Path() / "data");
  // A plain file in the folder's place blocks the journal even when the tests run as root, whom
  // permission bits would not stop.
  Write("data/korvex715car", "not a folder");
  SimProcess sim(dir, {});
  ASSERT_TRUE(sim.Ready());
  const RunResult refused = Cli({"erase", "--chip", kChip, "--records-required"}, &sim);
  EXPECT_EQ(refused.exitCode, 2) << refused.out << refused.err;
  EXPECT_TRUE(Has(refused.err, "--records-required: cannot make the data folder")) << refused.err;
  // The erase heading is missing from the log, so the refusal came before the operation began.
  EXPECT_FALSE(Has(refused.out, "> 芯片擦除......")) << refused.out;

  // Without the policy the chip is erased, but no blue bar without its record: the run fails.
  const RunResult unrecorded = Cli({"erase", "--chip", kChip}, &sim);
  // The simulator is the one from the refused run and answers normally, so the exit code of 1
  // comes from the missing record and not from the erase.
  EXPECT_EQ(unrecorded.exitCode, 1) << unrecorded.out << unrecorded.err;
  EXPECT_TRUE(Has(unrecorded.out, "the record of this operation was not written")) << unrecorded.out;
}

TEST_F(RecordsOfOperations, TheLineServerAwayMidSeriesEndsWithEveryRecordOnce) {
  PostgresServer& server = PostgresServer::Shared();
  ASSERT_EQ(server.Error(), "");
  const std::string url = server.NewDatabase();
  SimProcess sim(dir, {});
  ASSERT_TRUE(sim.Ready());
  // Each call is a new process, so what waits for the line server between two calls has to survive
  // in the journal on disk.
  const auto run = [&](const char* operation) {
    return Cli({operation, "--chip", kChip, "--records", url}, &sim);
  };

  for (const char* operation : {"erase", "blank"}) {
    const RunResult r = run(operation);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_FALSE(Has(r.err, "records waiting")) << r.err;
  }
  ASSERT_TRUE(server.Stop()) << server.Error();
  // The count goes to 1 and then 2: the second run finds the first record still waiting and adds
  // its own.
  for (int n = 1; n <= 2; ++n) {
    const RunResult r = run("erase");
    EXPECT_EQ(r.exitCode, 0) << "the station keeps programming: " << r.out << r.err;
    EXPECT_TRUE(Has(r.err, "records waiting: " + std::to_string(n))) << r.err;
  }
  ASSERT_TRUE(server.Start()) << server.Error();
  // This one run has to deliver the two waiting records and its own, after which nothing is
  // reported as waiting.
  const RunResult back = run("blank");
  EXPECT_EQ(back.exitCode, 0) << back.out << back.err;
  EXPECT_FALSE(Has(back.err, "records waiting")) << back.err;

  const std::vector<QJsonObject> journal = Records();
  // Without --records the listing comes from the station's journal, with the URL from the line's
  // server. Both should hold 2 + 2 + 1 = 5 records.
  const std::vector<QJsonObject> line = Records({"--records", url});
  ASSERT_EQ(journal.size(), 5u);
  ASSERT_EQ(line.size(), journal.size()) << "every record once";
  // Whole objects are compared position by position, so a lost, repeated, reordered or altered
  // record shows up. The size check above keeps the index within both lists.
  for (size_t i = 0; i < journal.size(); ++i) EXPECT_EQ(journal[i], line[i]) << i;

  const RunResult local = Cli({"records", "--summary", "--csv"});
  const RunResult remote = Cli({"records", "--summary", "--csv", "--records", url});
  EXPECT_EQ(local.exitCode, 0) << local.err;
  EXPECT_EQ(remote.exitCode, 0) << remote.err;
  EXPECT_EQ(local.out, remote.out);
  // Five operations and five ok, next to each other in the summary row.
  EXPECT_TRUE(Has(local.out, ",5,5,")) << local.out;
}

TEST_F(RecordsOfOperations, KillingTheProgramMidRunKeepsEveryEarlierRecord) {
  // The operation waits for a reply until the kill (the watchdog's ten seconds are not shortened).
  SimProcess sim(dir, {"--silent-after", "1"});
  ASSERT_TRUE(sim.Ready());
  {
    // The silent simulator cannot complete an operation, so a second one answers the three runs
    // whose records must survive.
    SimProcess answering(dir, {}, "ttyAnswering");
    ASSERT_TRUE(answering.Ready());
    for (const char* operation : {"erase", "blank", "erase"})
      ASSERT_EQ(Cli({operation, "--chip", kChip}, &answering).exitCode, 0);
  }
  const std::filesystem::path out = dir.Path() / "killed.out";
  // Spawned directly instead of through Cli(), since the test needs the process id while the
  // program is still running.
  const pid_t cli =
      e2e::Spawn({Program("src/cli/korvex715car-cli"), "erase", "--chip", kChip, "--port", sim.Link()},
                 e2e::Environment(Environment()), out, dir.Path() / "killed.err");
  ASSERT_GT(cli, 0);
  // Polls up to 3000 times with 10 ms between, about 30 seconds, and stops as soon as the log
  // shows that the erase has begun. Killing earlier could hit the program before it had started
  // any work.
  for (int i = 0; i < 3000 && !Has(e2e::ReadFile(out), "> 芯片擦除......"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(Has(e2e::ReadFile(out), "> 芯片擦除......")) << "the operation was running";
  ::kill(cli, SIGKILL);
  ::waitpid(cli, nullptr, 0);

  const std::vector<QJsonObject> records = Records();
  // Exactly the three finished runs: the killed one leaves neither a record nor a half-written
  // one, and the chain still verifies below.
  ASSERT_EQ(records.size(), 3u);
  for (const QJsonObject& r : records) EXPECT_EQ(Text(r, "result"), "ok");
  const RunResult verified = Cli({"records", "--verify"});
  EXPECT_EQ(verified.exitCode, 0) << verified.out << verified.err;
}

}  // namespace
}  // namespace korvex
