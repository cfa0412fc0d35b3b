// korvex715car-cli gang against several simulated programmer processes, each on its own pty.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>
#include <random>

#include "platform/qt_serial_line.h"
#include "processes.h"

namespace korvex::e2e {
namespace {

// Runs the gang command as a separate process against simulated programmers and judges it by its
// exit code, its printed summary and errors, the journal and the simulators' dump files. A test
// starts the simulators it needs, waits until they are ready, passes their links to Cli as ports
// or slots, and reads the outcome back through helpers such as Row, Records and DumpedSerial. The
// temporary folder is the shared state: links, images, projects, dumps and journal lie in it, so
// successive Cli calls within one test see each other's records and projects. The parameterised
// usage cases at the end start no simulator.
const std::string kCli = Program("src/cli/korvex715car-cli");
constexpr const char* kChip = "uPD70F3746x";
// The serial number low of the configuration the programmer keeps: the parameter block sits at
// byte 32 of the configuration frame, the dump starts at its byte 8.
constexpr size_t kDumpSerialAt = 32 + 56 - 8;

// GoogleTest builds a new fixture object for each test, so every test starts with its own folder
// and no earlier gang runs in its journal. The case that expects "no gang run in the records"
// depends on this.
class Gang : public ::testing::Test {
 protected:
  // As a fixture member it outlives the SimProcess objects local to a test body, which are given
  // this folder for their links.
  TempDir dir;

  // Writes a repeatable image: the seed is fixed, so two calls with the same size produce the same
  // bytes and simply overwrite app.bin. The unnamed stream closes at the end of its statement, so
  // the file is complete before the path is handed to another process.
  std::string AppFile(size_t bytes = 64 * 1024) {
    std::mt19937 generator(5);
    std::string image(bytes, '\0');
    for (char& b : image) b = static_cast<char>(generator());
    const fs::path path = dir.Path() / "app.bin";
    std::ofstream(path, std::ios::binary) << image;
    return path.string();
  }
  // Both vectors are taken by value because they are extended here: the program's path goes in
  // front of the arguments, and a default setting is added only where the caller gave none of that
  // name. The data folder stays the same across the calls of one test, which is how a later
  // "records" or "--retry-failed" finds the earlier run.
  RunResult Cli(std::vector<std::string> args, std::vector<std::string> env = {}) {
    args.insert(args.begin(), kCli);
    // A short watchdog for the silent programmers, unless the caller sets one.
    for (const std::string& setting : std::vector<std::string>{
             "KORVEX_PORTS=", "KORVEX_TIMER1_MS=1", "KORVEX_RECORDS=", "KORVEX_STATION=line3-a",
             "XDG_DATA_HOME=" + (dir.Path() / "data").string()}) {
      // The name keeps its '=', so "KORVEX_TIMER1_MS=10" from the caller suppresses the default
      // "KORVEX_TIMER1_MS=1", while a longer variable name that merely begins alike does not.
      const std::string name = setting.substr(0, setting.find('=') + 1);
      if (std::ranges::none_of(env, [&](const std::string& e) { return e.starts_with(name); }))
        env.push_back(setting);
    }
    return RunProgram(args, env, dir);
  }
  static bool Has(const std::string& text, const std::string& needle) {
    return text.find(needle) != std::string::npos;
  }
  // The records of the station's journal, oldest first.
  std::vector<QJsonObject> Records(std::vector<std::string> filter = {}) {
    // The global --json goes before the command word, and the caller's filter words, such as
    // "--gang ID", end up after it.
    filter.insert(filter.begin(), {"--json", "records"});
    const RunResult r = Cli(filter);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<QJsonObject> records;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
      // Each output line is parsed on its own. Lines of another event type are dropped, and a line
      // that is not JSON gives an empty object, which is dropped too.
      const QJsonObject e = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
      if (e["event"].toString() == "record") records.push_back(e);
    }
    return records;
  }
  // A field that is absent or not a string comes back as an empty string, so tests that need a
  // value compare it with the expected text or check that it is not empty.
  static std::string Field(const QJsonObject& record, const char* name) {
    return record[name].toString().toStdString();
  }
  // The serial number low a simulator's dump holds.
  static uint32_t DumpedSerial(const fs::path& dump) {
    const std::string config = ReadFile(dump / "configuration.bin");
    uint32_t serial = 0;
    if (config.size() == 256) std::memcpy(&serial, config.data() + kDumpSerialAt, 4);
    return serial;
  }
  // The summary row of a slot: from its name to the end of the line.
  static std::string Row(const std::string& out, const std::string& slot) {
    // The newline before and the space after the name make this an exact match on the first
    // column: slot "1" does not match a row that starts with "10 ". A row on the very first line
    // of the output would not be found.
    const size_t at = out.find("\n" + slot + " ");
    if (at == std::string::npos) return {};
    // The row runs from just after the newline up to the next one. With "x\n1 ok\n", at is 1 and
    // the next newline is at 6, so 6 - 1 - 1 = 4 characters are taken: "1 ok". If no newline
    // follows, the huge length is clamped to the end of the text.
    return out.substr(at + 1, out.find('\n', at + 1) - at - 1);
  }
};

// Three programmers fail in three different ways next to a good one, so each expected message can
// be tied to its own slot. With --port the slots are numbered from 1 in the order given.
TEST_F(Gang, EachProgrammerEndsAloneAndTheSummarySaysWhichFailedAndWhy) {
  SimProcess silent(dir, {"--silent-after", "2"}, "p1");  // the probe and the blank check
  SimProcess error(dir, {"--error-code", "0x95:*=0x1D"}, "p2");
  SimProcess hangUp(dir, {"--hangup-after", "6"}, "p3");
  SimProcess good(dir, {}, "p4");
  ASSERT_TRUE(silent.Ready() && error.Ready() && hangUp.Ready() && good.Ready());

  const RunResult r = Cli({"gang", "--port", silent.Link(), "--port", error.Link(), "--port", hangUp.Link(),
                           "--port", good.Link(), "auto", "--chip", kChip, "--file", AppFile()});
  // One failed slot is enough for exit code 1, even though slot 4 succeeds.
  EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
  EXPECT_TRUE(Has(Row(r.out, "1"), "FAILED")) << r.out;
  EXPECT_TRUE(Has(Row(r.out, "2"), "FAILED")) << r.out;
  EXPECT_TRUE(Has(Row(r.out, "3"), "FAILED")) << r.out;
  EXPECT_TRUE(Has(Row(r.out, "4"), " ok ")) << r.out;
  EXPECT_TRUE(Has(Row(r.out, "4"), "Korvex715Car  " + std::string(kChip))) << r.out;
  EXPECT_TRUE(Has(r.out, "\nyield 1/4 (25%) in ")) << r.out;
  EXPECT_TRUE(Has(r.out, "failed: slot 1 (" + silent.Link() + "): the operation failed: 操作超时！\n"))
      << r.out;
  EXPECT_TRUE(Has(r.out, "failed: slot 2 (" + error.Link() + "): the operation failed: ")) << r.out;
  EXPECT_TRUE(Has(r.out, "failed: slot 3 (" + hangUp.Link() + "): the line to the programmer was lost\n"))
      << r.out;
  EXPECT_FALSE(Has(r.out, "failed: slot 4")) << r.out;

  // Every log line carries its port; the good one ran to its verify.
  const std::string log = r.out.substr(0, r.out.find("\n\nslot "));
  std::istringstream lines(log);
  // The log was cut off before the blank line that precedes the "slot" heading, because the
  // summary rows carry no port tag and would fail this check.
  for (std::string line; std::getline(lines, line);) EXPECT_TRUE(line.starts_with("[")) << line;
  EXPECT_TRUE(Has(log, "[" + good.Link() + "] > ") && Has(log, "Mian Flash数据校验成功！")) << log;
  EXPECT_TRUE(Has(r.err, "[" + error.Link() + "] error: ")) << "the error box is tagged too\n" << r.err;

  // One record per programmer, all under one gang id, each with its slot and result.
  const std::vector<QJsonObject> records = Records();
  // Stops the test here on a wrong count, since records[0] is read below and would be out of range
  // in an empty list.
  ASSERT_EQ(records.size(), 4u);
  std::map<std::string, std::string> results;
  for (const QJsonObject& record : records) {
    EXPECT_EQ(Field(record, "gang_id"), Field(records[0], "gang_id"));
    EXPECT_EQ(Field(record, "operation"), "auto");
    // Keyed by slot because the programmers run side by side, so the order in which their records
    // are written is not something to rely on.
    results[Field(record, "slot")] = Field(record, "result");
  }
  EXPECT_FALSE(Field(records[0], "gang_id").empty());
  EXPECT_EQ(results["1"], "操作超时！");
  EXPECT_NE(results["2"], "ok");
  EXPECT_TRUE(results["3"].starts_with("hang-up")) << results["3"];
  EXPECT_EQ(results["4"], "ok");
}

// Runs the same panel three times: first with one good, one failing and one absent programmer,
// then with --retry-failed once all are present, and again when nothing has failed. Starting at
// 0x2000 with increment 2, slots a, b and c own 0x2000, 0x2002 and 0x2004, and a retry must hand b
// and c those same numbers although the project file has advanced in between.
TEST_F(Gang, RetryFailedRunsOnlyTheSlotsThatFailedWithTheirOwnNumbers) {
  const std::string project = (dir.Path() / "line.prj").string();
  ASSERT_EQ(Cli({"save-project", project, "--chip", kChip, "--file", AppFile(), "--serial", "on",
                 "--serial-start", "0x2000", "--serial-increment", "2"})
                .exitCode,
            0);
  std::map<std::string, fs::path> dumps;
  for (const char* slot : {"a", "b", "c"}) {
    // One dump folder per slot, kept across the runs, shows which serial number reached which
    // programmer and whether a slot was programmed again.
    dumps[slot] = dir.Path() / ("dump-" + std::string(slot));
    fs::create_directory(dumps[slot]);
  }
  // The link name depends on the slot alone, so a simulator started later under the same slot
  // appears at the path the panel arguments already contain.
  const auto sim = [&](const char* slot, std::vector<std::string> faults = {}) {
    faults.insert(faults.end(), {"--dump", dumps[slot].string()});
    return std::make_unique<SimProcess>(dir, faults, std::string("p-") + slot);
  };
  auto a = sim("a");
  auto b = sim("b", {"--hangup-after", "2"});
  ASSERT_TRUE(a->Ready() && b->Ready());
  const std::string portC = (dir.Path() / "p-c").string();  // not plugged in yet
  const std::vector<std::string> panel = {"gang",           "--slot", "a=" + a->Link(), "--slot",
                                          "b=" + b->Link(), "--slot", "c=" + portC};
  // The options go between the slots and the command word, where gang takes its own options. What
  // follows "download" belongs to that command.
  const auto gang = [&](std::vector<std::string> options) {
    std::vector<std::string> args = panel;
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), {"download", "--project", project});
    // The window's own watchdog: the dumps are synced to disk, which on a busy machine takes time.
    return Cli(args, {"KORVEX_TIMER1_MS=10"});
  };

  const RunResult first = gang({"--advance-project"});
  // Slot a succeeds, b hangs up during the run and c has no port to open, which gives one out of
  // three.
  EXPECT_EQ(first.exitCode, 1) << first.out << first.err;
  EXPECT_TRUE(Has(first.out, "\nyield 1/3 ")) << first.out;
  EXPECT_EQ(DumpedSerial(dumps["a"]), 0x2000u);

  // The fixture is mended; the project has moved on to the next panel meanwhile.
  b.reset();
  b = sim("b");
  auto c = sim("c");
  ASSERT_TRUE(b->Ready() && c->Ready());
  // With a's dump removed, a file that reappears would prove that the retry programmed slot a a
  // second time.
  fs::remove(dumps["a"] / "configuration.bin");
  const RunResult retry = gang({"--retry-failed"});
  EXPECT_EQ(retry.exitCode, 0) << retry.out << retry.err;
  EXPECT_EQ(Row(retry.out, "a"), "") << "slot a succeeded: not run again\n" << retry.out;
  EXPECT_TRUE(Has(Row(retry.out, "b"), "0x00002002")) << retry.out;
  EXPECT_TRUE(Has(Row(retry.out, "c"), "0x00002004")) << retry.out;
  EXPECT_TRUE(Has(retry.out, "\nyield 2/2 ")) << retry.out;
  // The next number follows the whole panel of three, not the two slots retried: 0x2000 + 3 * 2 =
  // 0x2006.
  EXPECT_TRUE(Has(retry.out, "\nnext serial number 0x00002006\n")) << retry.out;
  EXPECT_FALSE(fs::exists(dumps["a"] / "configuration.bin"));
  EXPECT_EQ(DumpedSerial(dumps["b"]), 0x2002u);
  EXPECT_EQ(DumpedSerial(dumps["c"]), 0x2004u);

  // The retry's records join the run's; with every slot done, nothing is left to retry.
  const size_t at = first.out.find("\ngang id ");
  ASSERT_NE(at, std::string::npos) << first.out;
  // The searched text "\ngang id " is 9 characters long, so the id begins at at + 9 and runs to
  // the next space.
  const std::string gangId = first.out.substr(at + 9, first.out.find(' ', at + 9) - at - 9);
  EXPECT_TRUE(Has(retry.out, "\ngang id " + gangId + " ")) << retry.out;
  const std::vector<QJsonObject> records = Records({"--gang", gangId});
  // Slot c left no record in the first run because its port never opened. That makes two records
  // from the first run and two from the retry.
  ASSERT_EQ(records.size(), 4u) << "a, b, then b and c again";
  EXPECT_EQ(Records().size(), 4u) << "no other records";
  EXPECT_EQ(Field(records[3], "result"), "ok");
  // Having nothing to retry counts as success: the exit code is 0 and the notice goes to stderr.
  const RunResult again = gang({"--retry-failed"});
  EXPECT_EQ(again.exitCode, 0) << again.out << again.err;
  EXPECT_TRUE(Has(again.err, "nothing to retry")) << again.err;
}

// Checks each number in three places: the programmer's dump, the summary row and the project file
// that the next panel starts from. With start 0x1000 and increment 3 the slots get 0x1000, 0x1003
// and 0x1006, and 0x1009 is stored as the next.
TEST_F(Gang, SerialNumbersAreConsecutiveAndEachIsInItsProgrammer) {
  std::vector<std::unique_ptr<SimProcess>> sims;
  std::vector<std::string> args = {"gang"};
  for (int i = 0; i < 3; ++i) {
    const fs::path dump = dir.Path() / ("dump" + std::to_string(i));
    fs::create_directory(dump);
    // The vector owns the simulators, so they stay alive past the loop until the test ends.
    sims.push_back(std::make_unique<SimProcess>(dir, std::vector<std::string>{"--dump", dump.string()},
                                                "p" + std::to_string(i)));
    ASSERT_TRUE(sims.back()->Ready());
    args.insert(args.end(), {"--slot", "s" + std::to_string(i) + "=" + sims.back()->Link()});
  }
  const std::string project = (dir.Path() / "line.prj").string();
  ASSERT_EQ(Cli({"save-project", project, "--chip", kChip, "--file", AppFile(), "--serial", "on",
                 "--serial-start", "0x1000", "--serial-increment", "3"})
                .exitCode,
            0);
  args.insert(args.end(), {"--advance-project", "download", "--project=" + project});

  const RunResult r = Cli(args, {"KORVEX_TIMER1_MS=10"});  // the dumps are synced to disk
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  for (int i = 0; i < 3; ++i) {
    const std::string config = ReadFile(dir.Path() / ("dump" + std::to_string(i)) / "configuration.bin");
    // A missing or short dump stops the test here, before the copy below reads bytes 80 to 83 of
    // it.
    ASSERT_EQ(config.size(), 256u) << i;
    uint32_t serial = 0;
    std::memcpy(&serial, config.data() + kDumpSerialAt, 4);
    EXPECT_EQ(serial, 0x1000u + 3 * i) << "slot " << i;
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", 0x1000 + 3 * i);
    EXPECT_TRUE(Has(Row(r.out, "s" + std::to_string(i)), text)) << r.out;
  }
  EXPECT_TRUE(Has(r.out, "\nnext serial number 0x00001009\n")) << r.out;

  // The next panel goes on from there.
  const RunResult next = Cli({"--project", project, "settings"});
  EXPECT_TRUE(Has(next.out, "serialNumberLow                 4105  0x00001009\n")) << next.out;
  EXPECT_TRUE(Has(next.out, "serialNumberIncrement              3  0x03\n")) << next.out;
}

// Without --all-or-none, a port that cannot be opened costs only its own slot. The busy and the
// absent port must be told apart by the reason given after "left out".
TEST_F(Gang, AMissingOrBusyPortFailsItsSlotAndTheOthersStillRun) {
  SimProcess good(dir, {}, "p1");
  SimProcess held(dir, {}, "p2");
  ASSERT_TRUE(good.Ready() && held.Ready());
  int argc = 1;
  char name[] = "test";
  char* argv[] = {name, nullptr};
  // Qt needs an application object for the serial line used inside the test process. It keeps
  // references to argc and argv, so these are declared before it and outlive it.
  QCoreApplication app(argc, argv);
  QtSerialLine other;  // another program's hold on the port
  // The port stays held for the whole gang run, because the line is closed only when it goes out
  // of scope at the end of the test.
  ASSERT_TRUE(other.Open(held.Link()));
  const std::string missing = (dir.Path() / "p3").string();

  const RunResult r = Cli(
      {"gang", "--port", good.Link(), "--port", held.Link(), "--port", missing, "blank", "--chip", kChip});
  EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
  EXPECT_TRUE(Has(Row(r.out, "1"), " ok ")) << r.out;
  EXPECT_TRUE(Has(Row(r.out, "2"), "not run")) << r.out;
  const std::string noPort =
      "no programmer port found (no FTDI USB serial port that opens, none in KORVEX_PORTS)";
  EXPECT_TRUE(Has(r.out, "failed: slot 2 (" + held.Link() + "): " + noPort + "; left out " + held.Link() +
                             ": busy (held by "))
      << r.out;
  EXPECT_TRUE(Has(
      r.out, "failed: slot 3 (" + missing + "): " + noPort + "; left out " + missing + ": no such device"))
      << r.out;
  EXPECT_TRUE(Has(r.out, "\nyield 1/3 (33%)")) << r.out;
}

// The good port comes first and the absent one second, so the run must learn about slot 2 before
// it sends anything to slot 1. The simulator's trace has to stay empty, and slot 1 is reported as
// not run.
TEST_F(Gang, AllOrNoneSendsNothingWhenAPortDoesNotOpen) {
  const fs::path trace = dir.Path() / "trace.txt";
  SimProcess good(dir, {"--trace", trace.string()}, "p1");
  ASSERT_TRUE(good.Ready());
  const std::string missing = (dir.Path() / "p2").string();

  const RunResult r =
      Cli({"gang", "--all-or-none", "--port", good.Link(), "--port", missing, "blank", "--chip", kChip});
  EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
  EXPECT_TRUE(Has(r.out, "failed: slot 2 (" + missing + "): " + missing + ": no such device")) << r.out;
  EXPECT_TRUE(Has(r.out, "failed: slot 1 (" + good.Link() + "): not run")) << r.out;
  EXPECT_TRUE(Has(r.err, "nothing was sent")) << r.err;
  EXPECT_EQ(ReadFile(trace), "") << "not even the probe";
}

TEST_F(Gang, RecordsRequiredAndNoJournalSendNothing) {
  const fs::path trace = dir.Path() / "trace.txt";
  SimProcess sim(dir, {"--trace", trace.string()}, "p1");
  ASSERT_TRUE(sim.Ready());
  fs::create_directories(dir.Path() / "data");
  // A plain file occupies the path where the program wants its data folder, so the folder cannot
  // be made. The parent "data" is created first, or this file could not be written.
  std::ofstream(dir.Path() / "data/korvex715car") << "not a folder";

  const RunResult r = Cli({"gang", "--port", sim.Link(), "blank", "--chip", kChip, "--records-required"});
  // A journal that cannot be kept ends in exit code 2, like a usage error, and not in 1 as a
  // failed slot does.
  EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
  EXPECT_TRUE(Has(r.err, "--records-required: cannot make the data folder")) << r.err;
  EXPECT_EQ(ReadFile(trace), "") << "not even the probe";
}

// The names are crossed on purpose: socket 1.1 leads to ttyUSB1 and socket 1.2 to ttyUSB0. Sorting
// by device name would therefore give the opposite order from sorting by socket name.
TEST_F(Gang, SlotsByPathAreNamedAfterTheirSocketInNameOrder) {
  SimProcess first(dir, {}, "ttyUSB1");
  SimProcess second(dir, {}, "ttyUSB0");
  ASSERT_TRUE(first.Ready() && second.Ready());
  const fs::path byPath = dir.Path() / "by-path";
  fs::create_directory(byPath);
  // The link target is relative to the by-path folder, so "../ttyUSB1" leads to the simulator's
  // link one level up. The rows below must show that resolved path and not the symlink.
  fs::create_symlink("../ttyUSB1", byPath / "pci-0000:00:14.0-usb-0:1.1:1.0-port0");
  fs::create_symlink("../ttyUSB0", byPath / "pci-0000:00:14.0-usb-0:1.2:1.0-port0");

  const RunResult r =
      Cli({"gang", "--by-path", "blank", "--chip", kChip}, {"KORVEX_SERIAL_BY_PATH=" + byPath.string()});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  const std::string one = Row(r.out, "pci-0000:00:14.0-usb-0:1.1:1.0-port0");
  const std::string two = Row(r.out, "pci-0000:00:14.0-usb-0:1.2:1.0-port0");
  EXPECT_TRUE(Has(one, first.Link())) << r.out;
  EXPECT_TRUE(Has(two, second.Link())) << r.out;
  EXPECT_LT(r.out.find(one), r.out.find(two));
  EXPECT_TRUE(Has(r.out, "[pci-0000:00:14.0-usb-0:1.1:1.0-port0 " + first.Link() + "] > ")) << r.out;
}

// In JSON mode the output must be one object per line, with the version first and a single result
// last. The panel has one good and one failing slot, so the totals and both kinds of row are
// covered.
TEST_F(Gang, AsJsonEveryEventCarriesItsPortAndOneResultSumsThePanelUp) {
  SimProcess good(dir, {}, "p1");
  SimProcess error(dir, {"--error-code", "0x95:*=0x1D"}, "p2");
  ASSERT_TRUE(good.Ready() && error.Ready());
  const RunResult r = Cli({"--json", "gang", "--slot", "left=" + good.Link(), "--slot",
                           "right=" + error.Link(), "program", "--chip", kChip, "--file", AppFile()});
  EXPECT_EQ(r.exitCode, 1) << r.out << r.err;

  std::istringstream lines(r.out);
  std::vector<QJsonObject> events;
  for (std::string line; std::getline(lines, line);) {
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(line));
    ASSERT_TRUE(doc.isObject()) << line;
    events.push_back(doc.object());
  }
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events.front()["event"].toString(), "version");
  std::map<std::string, int> logs;
  int results = 0;
  for (const QJsonObject& e : events) {
    const std::string type = e["event"].toString().toStdString();
    if (type == "result") ++results;
    // Just these three event types concern a single programmer and must name its port and slot.
    // Others, such as the version and the final result, belong to the whole run and are skipped.
    if (type != "log" && type != "progress" && type != "slot_ended") continue;
    const std::string port = e["port"].toString().toStdString(), slot = e["slot"].toString().toStdString();
    EXPECT_TRUE((port == good.Link() && slot == "left") || (port == error.Link() && slot == "right"))
        << QJsonDocument(e).toJson().toStdString();
    // Counted per slot, so that log lines from one programmer cannot hide silence from the other.
    if (type == "log") ++logs[slot];
  }
  EXPECT_GT(logs["left"], 0);
  EXPECT_GT(logs["right"], 0);
  EXPECT_EQ(results, 1);
  const QJsonObject result = events.back();
  ASSERT_EQ(result["event"].toString(), "result") << "the result comes last";
  EXPECT_FALSE(result["ok"].toBool());
  EXPECT_EQ(result["exit_code"].toInt(), 1);
  EXPECT_EQ(result["succeeded"].toInt(), 1);
  EXPECT_EQ(result["total"].toInt(), 2);
  // The run's id, as both programmers' records carry it.
  const std::string gangId = result["gang_id"].toString().toStdString();
  EXPECT_FALSE(gangId.empty());
  const std::vector<QJsonObject> records = Records();
  ASSERT_EQ(records.size(), 2u);
  for (const QJsonObject& record : records) EXPECT_EQ(Field(record, "gang_id"), gangId);
  const QJsonArray rows = result["slots"].toArray();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].toObject()["slot"].toString(), "left");
  EXPECT_TRUE(rows[0].toObject()["ok"].toBool());
  EXPECT_EQ(rows[1].toObject()["port"].toString().toStdString(), error.Link());
  EXPECT_FALSE(rows[1].toObject()["ok"].toBool());
  EXPECT_TRUE(rows[1].toObject()["message"].toString().startsWith("the operation failed: "));
}

// The arguments exclude the program path, which Cli adds. The error is a fragment that must occur
// in stderr, and the name becomes part of the test's name, so it has to be unique and made of
// letters and digits.
struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  const char* err;
};

// Gang already derives from ::testing::Test, so the parameter comes in through WithParamInterface.
// TestWithParam would bring in a second Test base.
class GangUsage : public Gang, public ::testing::WithParamInterface<UsageCase> {};

// An empty stdout and exit code 2 show that the command line was turned down before a run began.
// That is why the cases can name ports such as /x that need not exist.
TEST_P(GangUsage, IsRefusedBeforeAnyPortOpens) {
  const RunResult r = Cli(GetParam().args);
  EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
  EXPECT_TRUE(Has(r.err, GetParam().err)) << r.err;
  EXPECT_EQ(r.out, "");
}

// The two serial cases need two ports, because the conflict arises only between slots. An
// increment of 0 would give both the same number, and 0xFFFFFFFE leaves a single higher 32-bit
// value for what follows the first slot.
INSTANTIATE_TEST_SUITE_P(
    Cases, GangUsage,
    ::testing::Values(
        UsageCase{"NoProgrammers", {"gang", "blank"}, "no programmers"},
        UsageCase{"NoCommand", {"gang", "--port", "/dev/null"}, "COMMAND is needed"},
        UsageCase{
            "ReadIntoOneFile", {"gang", "--port", "/x", "read", "OUT"}, "read one programmer at a time"},
        UsageCase{"PortTwice", {"gang", "--port", "/x", "--port", "/x", "blank"}, "port /x is given twice"},
        UsageCase{
            "SlotTwice", {"gang", "--slot", "a=/x", "--slot", "a=/y", "blank"}, "slot a is named twice"},
        UsageCase{
            "PortAfterCommand", {"gang", "--port", "/x", "blank", "--port", "/y"}, "before the command"},
        UsageCase{"RetryAndAdvance",
                  {"gang", "--retry-failed", "--advance-project", "--port", "/x", "blank", "--project", "p"},
                  "--advance-project has nothing to write"},
        UsageCase{"RetryWithoutRecords",
                  {"gang", "--retry-failed", "--port", "/x", "blank", "--chip", kChip},
                  "no gang run in the records"},
        UsageCase{"AdvanceWithoutProject",
                  {"gang", "--advance-project", "--port", "/x", "blank"},
                  "needs --project"},
        UsageCase{"UnknownChip", {"gang", "--port", "/x", "blank", "--chip", "nope"}, "unknown chip"},
        UsageCase{"SameSerialForAll",
                  {"gang", "--port", "/x", "--port", "/y", "blank", "--chip", kChip, "--serial", "on",
                   "--serial-increment", "0"},
                  "increment is 0"},
        UsageCase{"SerialPastItsEnd",
                  {"gang", "--port", "/x", "--port", "/y", "blank", "--chip", kChip, "--serial", "on",
                   "--serial-start", "0xFFFFFFFE"},
                  "run past 0xFFFFFFFF"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvex::e2e
