// korvex715car-cli blank, erase, program, verify, auto, read, ... : one device operation of the
// window, run from a terminal against the programmer, with the information log on stdout.
#include <QCoreApplication>
#include <QEventLoop>

#include "cli/commands.h"
#include "cli/operation_commands.h"
#include "cli/reporter.h"
#include "platform/quit_signals.h"

namespace korvex::cli {
namespace {

using C = Controls;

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
  void LogLine(const std::string& line) override { reporter_.Log(line); }
  void Message(const std::string& text) override { reporter_.Note(text); }
  void Progress(const OperationProgress& progress) override { reporter_.Progress(progress); }
  void ProgressEnded() override { reporter_.EndProgress(); }

 private:
  Reporter& reporter_;
};

// What the session found out, for the result.
JsonObject ResultFields(const Workbench& wb) {
  JsonObject fields;
  if (wb.state.chipConfirmed)
    fields.Add("chip", wb.controls.MCUNameEdit.text);
  else
    fields.AddNull("chip");
  if (!wb.controls.ComboBoxCOM.items.empty())
    fields.Add("port", wb.link.PortName());
  else
    fields.AddNull("port");
  return fields;
}

}  // namespace

int RunOperation(const Invocation& inv) {
  const OperationCommand* command = FindOperationCommand(inv.command->name);
  const std::string name(inv.command->name);
  if (!command) return inv.reporter->Result(name, kExitFailed, "no such device operation");
  int argc = 1;
  char program[] = "korvex715car-cli";
  char* argv[] = {program, nullptr};
  QCoreApplication app(argc, argv);
  ReporterOutput output(*inv.reporter);
  OperationSession session(inv.values, output);
  QuitSignals quitSignals;
  QObject::connect(&quitSignals, &QuitSignals::quitRequested, [&](int number) { session.Interrupt(number); });
  QEventLoop loop;
  const std::string out = command->readBack == ReadBack::None ? std::string() : inv.positionals.at(0);
  session.Start({command->name, command->command, command->offeredBy, command->readBack, out},
                [&loop] { loop.quit(); });
  if (!session.Ended()) loop.exec();
  const SessionOutcome& outcome = session.Outcome();
  return inv.reporter->Result(name, outcome.exitCode, outcome.why, ResultFields(session.Bench()));
}

}  // namespace korvex::cli
