// Production records as the operator's operations leave them: a headless workbench, the
// in-process simulated programmer, and a sink that keeps what it is given.
#include <gtest/gtest.h>

#include <memory>

#include "common/text_format.h"
#include "fakes/temp_dir.h"
#include "workbench/sim_station.h"
#include "workbench/workbench_fixture.h"

namespace korvex {
namespace {

class KeptRecords : public RecordSink {
 public:
  std::vector<ProductionRecord> records;
  std::string failure;  // set: every write and check fails with it

  RecordOutcome CheckWritable() override { return {failure.empty(), failure}; }
  RecordOutcome Write(ProductionRecord& record) override {
    if (!failure.empty()) return {false, failure};
    record.id = "id-" + std::to_string(records.size() + 1);
    records.push_back(record);
    return {};
  }
};

class RecordsStory : public ::testing::Test, protected SimStation {
 protected:
  testing::TempDir dir;
  KeptRecords sink;

  void Start(FirmwareOptions options = {}, bool required = false) {
    StartStation(std::move(options), [&](Workbench& workbench) {
      workbench.records.SetOptions({&sink, "line3-a", "3.5 (test)", required, "", ""});
    });
    ASSERT_EQ(wb->state.deviceConnected, 1);
    ChooseChip(*wb, dialogs, "uPD70F3426x");
  }

  void LoadFile() {
    std::vector<uint8_t> bytes(4096);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    dialogs.openAnswer = {true, dir.Write("app.bin", bytes), 1};
    korvex::Run(wb->controls.SpdBtnOpen.onClick);
  }

  void Operate(const Handler& command) {
    korvex::Run(command);
    while (line->DeliverPending(1000)) {
    }
  }

  bool Logged(const std::string& text) const {
    for (const std::string& l : wb->log.Lines())
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(RecordsStory, EachOperationThatReachesTheProgrammerLeavesOneRecord) {
  FirmwareOptions options;
  options.freshChip.fillSeed = 4;
  Start(options);
  LoadFile();
  Controls& c = wb->controls;
  const struct {
    Handler* command;
    const char* operation;
    bool ok;
  } kRuns[] = {
      {&c.SpdBtnBlankChk.onClick, "blank", false},  // the chip is not blank
      {&c.SpdBtnErase.onClick, "erase", true},       {&c.SpdBtnProg.onClick, "program", true},
      {&c.SpdBtnVerify.onClick, "verify", true},     {&c.SpdBtnAuto.onClick, "auto", true},
      {&c.SpdBtnRdMain.onClick, "read", true},       {&c.CheckSum1.onClick, "checksum", true},
      {&c.SpdBtnRdChipInfo.onClick, "info", true},   {&c.WriteOption1.onClick, "write-option", true},
      {&c.SpdBtnDownLoad.onClick, "download", true},
  };
  for (const auto& run : kRuns) {
    const size_t before = sink.records.size();
    Operate(*run.command);
    ASSERT_EQ(sink.records.size(), before + 1) << run.operation;
    const ProductionRecord& r = sink.records.back();
    EXPECT_EQ(r.operation, run.operation);
    EXPECT_EQ(r.result == "ok", run.ok) << run.operation << ": " << r.result;
    EXPECT_EQ(r.station, "line3-a");
    EXPECT_EQ(r.program_version, "3.5 (test)");
    EXPECT_EQ(r.port, "SIM1");
    EXPECT_EQ(r.device, "Korvex715Car");
    EXPECT_EQ(r.chip, "uPD70F3426x");
    EXPECT_EQ(r.family, "V850");
    EXPECT_EQ(r.started_at.size(), 24u) << r.started_at;
    EXPECT_GT(*r.bytes_sent, 0) << run.operation;
    EXPECT_GT(*r.bytes_received, 0) << run.operation;
  }
  // The images an operation sends, with the sums the log shows for them.
  const ProductionRecord& autoRun = sink.records[4];
  EXPECT_TRUE(autoRun.main_file.ends_with("app.bin"));
  EXPECT_EQ(autoRun.main_size, 4096);
  EXPECT_TRUE(Logged("> 目标文件CRC32 CheckSum = " + autoRun.main_crc32 + ".")) << autoRun.main_crc32;
  EXPECT_TRUE(Logged("> 目标文件累加校验和 = " + autoRun.main_sum + "."));
  EXPECT_EQ(sink.records[1].main_file, "") << "an erase sends no image";
  const ProductionRecord& checksum = sink.records[6];
  EXPECT_FALSE(checksum.read_main_sum.empty());
  EXPECT_TRUE(Logged("数据校验和为: " + checksum.read_main_sum + "."));
}

FirmwareOptions Faulty(void (*fault)(FirmwareOptions&)) {
  FirmwareOptions options;
  fault(options);
  return options;
}

TEST_F(RecordsStory, AFailureATimeoutAndAHangUpKeepWhatEndedThem) {
  const struct {
    const char* what;
    FirmwareOptions options;
    const char* operation;
    const char* result;
    std::optional<int64_t> code;
  } kCases[] = {
      {"error code", Faulty([](FirmwareOptions& o) {
         o.errorCodes = {{0x93, 0x03, 0x1D}};
       }),
       "erase", "擦除芯片错误!", 0x1D},
      {"timeout", Faulty([](FirmwareOptions& o) { o.silentAfter = 1; }), "erase", "操作超时！", std::nullopt},
      // The probe and two blocks answered, then the line is gone.
      {"hang-up", Faulty([](FirmwareOptions& o) { o.hangupAfter = 3; }), "program", kLineLostResult,
       std::nullopt},
  };
  for (const auto& test : kCases) {
    sink.records.clear();
    Start(test.options);
    LoadFile();
    Controls& c = wb->controls;
    Operate(std::string(test.operation) == "erase" ? c.SpdBtnErase.onClick : c.SpdBtnProg.onClick);
    for (int tick = 0; tick < 1000 && wb->state.busy; ++tick) wb->link.Timer1Timer();
    ASSERT_EQ(sink.records.size(), 1u) << test.what;
    const ProductionRecord& r = sink.records.front();
    EXPECT_EQ(r.operation, test.operation) << test.what;
    EXPECT_EQ(r.result, test.result) << test.what;
    EXPECT_EQ(r.result_code, test.code) << test.what;
    EXPECT_NE(wb->controls.ProgBarX.foreColor == BarColor::Blue &&
                  wb->controls.ProgBarX.progress == wb->controls.ProgBarX.maxValue,
              true)
        << test.what;
  }
}

TEST_F(RecordsStory, WithRecordsRequiredAnUnwritableJournalStartsNothing) {
  Start({}, true);
  sink.failure = "disk full";
  const size_t framesBefore = firmware->Requests();
  Operate(wb->controls.SpdBtnErase.onClick);
  EXPECT_EQ(firmware->Requests(), framesBefore) << "nothing was sent";
  EXPECT_EQ(wb->state.busy, 0);
  EXPECT_TRUE(Logged("records required, not started: disk full"));
  EXPECT_TRUE(sink.records.empty());
}

TEST_F(RecordsStory, ASuccessWhoseRecordCannotBeWrittenEndsRed) {
  Start();
  Operate(wb->controls.SpdBtnErase.onClick);
  EXPECT_EQ(wb->controls.ProgBarX.foreColor, BarColor::Blue);
  sink.failure = "database is locked";
  Operate(wb->controls.SpdBtnErase.onClick);
  EXPECT_EQ(wb->controls.ProgBarX.foreColor, BarColor::Red);
  EXPECT_TRUE(Logged("the record of this operation was not written: database is locked"));
}

TEST_F(RecordsStory, ClosingDuringAnOperationRecordsItAsInterrupted) {
  FirmwareOptions options;
  options.silentAfter = 1;
  Start(options);
  Operate(wb->controls.SpdBtnErase.onClick);
  ASSERT_EQ(wb->state.busy, 1);
  wb->FormClose();
  ASSERT_EQ(sink.records.size(), 1u);
  EXPECT_EQ(sink.records[0].result, kInterruptedResult);
}

}  // namespace
}  // namespace korvex
