// korvex715car-cli blank, erase, program, verify, auto, read, ... : one device operation of the
// window, run from a terminal against the programmer, with the information log on stdout.
#include <QCoreApplication>
#include <QEventLoop>

#include <filesystem>

#include "cli/commands.h"
#include "cli/frame_watch.h"
#include "cli/full_path.h"
#include "cli/kept_records.h"
#include "cli/operation_commands.h"
#include "cli/reporter.h"
#include "cli/result_record.h"
#include "codec/codec.h"
#include "platform/quit_signals.h"
#include "workbench/chip_info_report.h"

namespace korvex::cli {
namespace {

using C = Controls;

// Runs one device operation to its end and reports it together with its record. The table ties
// each command word to the operation method it calls, to the memory it reads back, if any, and to
// the window controls that offer it; FindOperationCommand is the way in, for the gang command too.
// RunOperation starts a session with the chosen entry, waits in an event loop until the session
// ends, and joins the record's fields with those of Findings. Meanwhile ReporterOutput passes the
// session's log lines, messages and progress to the reporter.
constexpr OperationCommand kOperationCommands[] = {
    {"blank", &Operations::SpdBtnBlankChkClick, ReadBack::None, {&C::SpdBtnBlankChk, &C::BlankCheck1}},
    {"erase", &Operations::SpdBtnEraseClick, ReadBack::None, {&C::SpdBtnErase, &C::Erase1}},
    {"program", &Operations::SpdBtnProgClick, ReadBack::None, {&C::SpdBtnProg, &C::Program1}},
    {"verify", &Operations::SpdBtnVerifyClick, ReadBack::None, {&C::SpdBtnVerify, &C::Verify1}},
    {"auto", &Operations::SpdBtnAutoClick, ReadBack::None, {&C::SpdBtnAuto, &C::AutoProg1, nullptr, true}},
    {"read", &Operations::ReadMemory1Click, ReadBack::MainFlash, {&C::SpdBtnRdMain, &C::ReadMemory1}},
    {"checksum", &Operations::CheckSum1Click, ReadBack::None, {nullptr, &C::CheckSum1}},
    {"info",
     &Operations::ReadChipSignature1Click,
     ReadBack::None,
     {&C::SpdBtnRdChipInfo, &C::ReadChipSignature1}},
    {"download", &Operations::SpdBtnDownLoadClick, ReadBack::None, {&C::SpdBtnDownLoad, &C::Download1}},
    {"write-option", &Operations::WriteOption1Click, ReadBack::None, {nullptr, &C::WriteOption1}},
    {"df-blank", &Operations::DataFlashBLCClick, ReadBack::None, {nullptr, &C::DataFlashBLC}},
    {"df-erase", &Operations::DataFlashERSClick, ReadBack::None, {nullptr, &C::DataFlashERS}},
    {"df-program", &Operations::DataFlashWT1Click, ReadBack::None, {nullptr, &C::DataFlashPRG}},
    {"df-verify", &Operations::DataFlashVFYClick, ReadBack::None, {nullptr, &C::DataFlashVFY}},
    {"df-read", &Operations::DataFlashRD1Click, ReadBack::DataFlash, {&C::SpdBtnRdData, &C::DataFlashRD1}},
    {"e2-erase", &Operations::E2Erase1Click, ReadBack::None, {nullptr, &C::E2Erase1, &C::E2Command1}},
    {"e2-program", &Operations::E2Program1Click, ReadBack::None, {nullptr, &C::E2Program1, &C::E2Command1}},
    {"e2-read", &Operations::E2Read1Click, ReadBack::E2, {&C::SpdBtnRdE2x, &C::E2Read1, &C::E2Command1}},
};

}  // namespace

// The pointer leads into the constant table, so it stays valid for the whole program and is not
// the caller's to free. Only an exact name matches; callers must test for null.
const OperationCommand* FindOperationCommand(std::string_view name) {
  for (const OperationCommand& command : kOperationCommands)
    if (command.name == name) return &command;
  return nullptr;
}

namespace {

// A session's reports, as the command line's events.
class ReporterOutput : public SessionListener {
 public:
  explicit ReporterOutput(Reporter& reporter) : reporter_(reporter) {}
  void LogLine(const std::string& line, LogSeverity severity) override { reporter_.Log(line, severity); }
  void Message(const std::string& text) override { reporter_.Note(text); }
  void Progress(const OperationProgress& progress) override { reporter_.Progress(progress); }
  void ProgressEnded() override { reporter_.EndProgress(); }

 private:
  Reporter& reporter_;
};

// The text the operator was shown for how it ended.
std::string ResultText(const SessionOutcome& outcome) {
  // After a failure the last log line is preferred, and the session's own reason serves only when
  // nothing was logged. A leading "> " is cut, so "> Failed" becomes "Failed".
  if (outcome.exitCode == kExitOk) return std::string(kRecordOk);
  if (outcome.lastLog.empty()) return outcome.why;
  return outcome.lastLog.substr(outcome.lastLog.starts_with("> ") ? 2 : 0);
}

// What the command found besides its record: the chip information, the blank state, the
// file a read wrote.
JsonObject Findings(std::string_view name, const SessionOutcome& outcome, Workbench& wb,
                    const std::string& out, const ProductionRecord& record) {
  const bool ok = outcome.exitCode == kExitOk;
  JsonObject fields;
  if (name == "info") {
    ChipInfoFacts info;
    // The reply the information came in is still in the frame buffer.
    if (ok)
      info =
          ReadChipInfoFacts({wb.link.FrameBuffer().data(), wb.link.DecodedLength()}, wb.params.chipTypeCode);
    // Added after a failure as well, then from a default ChipInfoFacts, so an info result has the
    // same keys either way.
    fields.Add("signature", info.signature)
        .Add("chip_name", info.chipName)
        .Add("security", info.security)
        .Add("protection", info.protection)
        .Add("ocd_id", info.ocdId)
        .Add("option_bytes", info.optionBytes);
  }
  // There are three answers: true when the check succeeded, false when the record's code says not
  // blank, and null when the operation failed for another reason and so tells nothing about the
  // chip.
  if (name == "blank" || name == "df-blank") {
    if (ok)
      fields.Add("blank", true);
    else if (record.result_code == kResultNotBlank)
      fields.Add("blank", false);
    else
      fields.AddNull("blank");
  }
  if (!out.empty()) {
    fields.Add("output", FullPath(out));
    std::error_code error;
    // The error_code form reports a missing file without throwing. The 0 that stands in after a
    // failed operation is not output, because the test below then gives null.
    const auto bytes = ok ? std::filesystem::file_size(out, error) : 0;
    if (ok && !error)
      fields.Add("bytes", static_cast<int64_t>(bytes));
    else
      fields.AddNull("bytes");
  }
  return fields;
}

}  // namespace

int RunOperation(const Invocation& inv) {
  const OperationCommand* command = FindOperationCommand(inv.command->name);
  const std::string name(inv.command->name);
  if (!command) return inv.reporter->Result(name, kExitFailed, "no such device operation");
  if (const std::string fault = TraceFault(inv.Value("--trace")); !fault.empty())
    return UsageError(inv, fault);
  int argc = 1;
  char program[] = "korvex715car-cli";
  char* argv[] = {program, nullptr};
  QCoreApplication app(argc, argv);
  std::string error;
  // Declared before the session, as `output` is: locals are destroyed in reverse order, so both
  // still exist when the session goes.
  const std::unique_ptr<StationRecords> records = OpenKeptRecords(inv, error);
  if (!records) return inv.reporter->Result(name, kExitUsage, error);
  ReporterOutput output(*inv.reporter);
  OperationSession session(inv.values, output);
  session.KeepRecords(KeptRecordOptions(*records, inv));
  FrameWatch frames(*inv.reporter, inv.flags.contains("--verbose"), inv.Value("--trace"));
  session.Bench().linkListeners.Add(&frames);
  QuitSignals quitSignals;
  // The signal number goes to the session and the loop is not quit here, so the wait still ends
  // through the callback given to Start.
  QObject::connect(&quitSignals, &QuitSignals::quitRequested, [&](int number) { session.Interrupt(number); });
  QEventLoop loop;
  const ResultRecord kept(session.Bench());
  // at(0) throws when there is no file name, so it is reached only for commands that read into a
  // file.
  const std::string out = command->readBack == ReadBack::None ? std::string() : inv.positionals.at(0);
  session.Start({command->name, command->command, command->offeredBy, command->readBack, out},
                [&loop] { loop.quit(); });
  // The session may already be over when Start returns. A quit() sent before exec() does not stop
  // the loop, so without this test the command would wait for an end that has passed.
  if (!session.Ended()) loop.exec();
  SessionOutcome outcome = session.Outcome();
  if (outcome.operationStarted) ForwardKeptRecords(*records, *inv.reporter);
  // The trace is written whatever the outcome, because WriteTrace is called before the exit code
  // is tested. A failed write turns a success into a failure, but a run that had already failed
  // keeps its own code and reason.
  if (const std::string unwritten = frames.WriteTrace(); !unwritten.empty() && outcome.exitCode == kExitOk) {
    outcome.exitCode = kExitFailed;
    outcome.why = "the trace was not written: " + unwritten;
  }
  const ProductionRecord record = kept.Record(name, ResultText(outcome));
  JsonObject fields = RecordFields(record);
  fields.Add(Findings(name, outcome, session.Bench(), out, record));
  return inv.reporter->Result(name, outcome.exitCode, outcome.why, fields);
}

}  // namespace korvex::cli
