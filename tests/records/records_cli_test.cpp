// korvex715car-cli records over a journal in a temporary data folder: the forms it prints, the
// export written whole or not at all, and a record changed with the sqlite3 tool named by
// --verify.
#include <gtest/gtest.h>

#include "../cli/processes.h"
#include "record_samples.h"
#include "records/station_journal.h"

namespace korvex {
namespace {

using e2e::Program;
using e2e::RunProgram;
using e2e::RunResult;
using testing::SampleRecord;

// Each test gets a fresh journal with one good and one failed record, and talks to the program as
// a separate process.
class RecordsCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // This path has to agree with the XDG_DATA_HOME set in Records(): the program is not told
    // where the journal is and finds it below that folder.
    std::filesystem::create_directories(dir_.Path() / "data/korvex715car");
    std::string error;
    auto journal = StationJournal::Open(Journal(), error);
    ASSERT_TRUE(journal) << error;
    ok_ = SampleRecord("auto", 1);
    failed_ = SampleRecord("verify", 2);
    failed_.result = "校验失败！";
    // 0x1B is the 27 that the JSON test looks for.
    failed_.result_code = 0x1B;
    // The comma in the name forces the CSV forms to quote this field.
    failed_.main_file = "/srv/line3/app, v2.hex";
    // The list holds pointers so that Write works on the members themselves. The tests later
    // search the output for the id that ok_ and failed_ received here.
    for (ProductionRecord* record : {&ok_, &failed_}) ASSERT_TRUE(journal->Write(*record).ok);
  }

  std::string Journal() const { return (dir_.Path() / "data/korvex715car/records.sqlite").string(); }

  RunResult Records(std::vector<std::string> args) {
    args.insert(args.begin(), {Program("src/cli/korvex715car-cli"), "records"});
    return RunProgram(args, {"XDG_DATA_HOME=" + (dir_.Path() / "data").string()}, dir_);
  }

  e2e::TempDir dir_;
  ProductionRecord ok_, failed_;
};

TEST_F(RecordsCommand, JsonAndCsvCarryEveryFieldInOrder) {
  const RunResult json = Records({"--json", "--result", "failed"});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  // The leading line break shows that the record is not the first line: the version event comes
  // before it. The rest pins the order of the first members.
  EXPECT_NE(json.out.find("\n{\"event\":\"record\",\"id\":\"" + failed_.id + "\",\"started_at\":\"" +
                          failed_.started_at + "\""),
            std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find("\"result\":\"校验失败！\",\"result_code\":27,"), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("\"main_crc32\":\"0x1A2B3C4D\""), std::string::npos) << json.out;
  // A number left unset is printed as null, not as 0 and not left out.
  EXPECT_NE(json.out.find("\"start_block\":null"), std::string::npos) << json.out;
  EXPECT_EQ(std::count(json.out.begin(), json.out.end(), '\n'), 3) << "version, one record, result";

  const RunResult csv = Records({"--csv"});
  ASSERT_EQ(csv.exitCode, 0) << csv.err;
  // Position 0 means the header is the very first thing printed.
  EXPECT_EQ(csv.out.find("id,started_at,duration_ms,station,"), 0u) << csv.out;
  EXPECT_NE(csv.out.find(",\"/srv/line3/app, v2.hex\","), std::string::npos) << csv.out;
  // The header and the two records, one line each; neither record has a line break inside a field.
  EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), 3);
}

TEST_F(RecordsCommand, SummaryCountsTheFailedRunAgainstTheYield) {
  const RunResult summary = Records({"--summary", "--csv"});
  ASSERT_EQ(summary.exitCode, 0) << summary.err;
  // The last four columns are operations, ok, failed and yield: 1 run, 1 ok, 0 failed, 1.0000. The
  // two records differ in their file, so each has a row to itself.
  EXPECT_NE(summary.out.find("2026-12-31,uPD70F3746x,/srv/line3/app.hex,0x1A2B3C4D,1,1,0,1.0000"),
            std::string::npos)
      << summary.out;
  EXPECT_NE(summary.out.find("2026-12-31,uPD70F3746x,\"/srv/line3/app, v2.hex\",0x1A2B3C4D,1,0,1,0.0000"),
            std::string::npos)
      << summary.out;
}

TEST_F(RecordsCommand, AnExportIsWrittenWholeOrNotAtAll) {
  const std::string target = (dir_.Path() / "export.csv").string();
  // Both records carry this chip, so the filter keeps both and the file has three lines with its
  // header.
  const RunResult written = Records({"--export", target, "--chip", "uPD70F3746x"});
  ASSERT_EQ(written.exitCode, 0) << written.err;
  const std::string csv = e2e::ReadFile(target);
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 3) << csv;

  // The parent folder does not exist, so the export cannot be written. The message must name the
  // path, and the exit code is 1 because the arguments themselves were valid.
  const std::string missing = (dir_.Path() / "no/such/folder/export.csv").string();
  const RunResult refused = Records({"--export", missing});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find(missing), std::string::npos) << refused.err;
  EXPECT_TRUE(e2e::FilesBeside(target).empty());
}

// Exit code 2 marks a command line that is refused, as opposed to 1 for work that failed. The
// cases cover values that do not parse, options that exclude each other and an unknown URL scheme.
TEST_F(RecordsCommand, BadFiltersAreUsageErrors) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--since", "last week"},
                                             {"--result", "maybe"},
                                             {"--file-crc", "xyz"},
                                             {"--csv", "--json"},
                                             {"--summary", "--verify"},
                                             {"--records", "mysql://db"}}) {
    const RunResult result = Records(args);
    EXPECT_EQ(result.exitCode, 2) << args[0] << ": " << result.err;
  }
}

TEST_F(RecordsCommand, VerifyNamesTheRecordChangedWithTheSqliteTool) {
  const RunResult clean = Records({"--verify"});
  EXPECT_EQ(clean.exitCode, 0) << clean.err;
  EXPECT_NE(clean.out.find("2 records checked: none changed or removed"), std::string::npos) << clean.out;

  // The edit changes result but leaves the stored hash as it was, so the hash computed from the
  // fields no longer matches it.
  const std::string sql = "UPDATE records SET result = 'ok' WHERE id = '" + failed_.id + "';";
  const RunResult changed = RunProgram({"/usr/bin/sqlite3", Journal(), sql}, {}, dir_);
  ASSERT_EQ(changed.exitCode, 0) << changed.err;

  const RunResult found = Records({"--verify"});
  EXPECT_EQ(found.exitCode, 1);
  EXPECT_NE(found.out.find("record " + failed_.id + ": its fields were changed"), std::string::npos)
      << found.out;
  // The untouched record must not be reported along with the changed one.
  EXPECT_EQ(found.out.find(ok_.id), std::string::npos) << found.out;
}

}  // namespace
}  // namespace korvex
