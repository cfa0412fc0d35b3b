// korvex715car-cli blank, erase, program, verify, auto, read, ... : one device operation of the
// window, run from a terminal against the programmer, with the information log on stdout.
#include <unistd.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli_command.h"
#include "cli/cli_options.h"
#include "cli/operation_commands.h"
#include "cli/settings_options.h"

namespace korvex::cli {
namespace {

using C = Controls;

constexpr OperationCommand kOperationCommands[] = {
    {"blank",
     "blank-check the main flash",
     &Operations::SpdBtnBlankChkClick,
     ReadBack::None,
     {&C::SpdBtnBlankChk, &C::BlankCheck1}},
    {"erase",
     "erase the main flash (whole chip, or the block range with --mode block)",
     &Operations::SpdBtnEraseClick,
     ReadBack::None,
     {&C::SpdBtnErase, &C::Erase1}},
    {"program",
     "program the main flash from --file (whole chip, or the block range)",
     &Operations::SpdBtnProgClick,
     ReadBack::None,
     {&C::SpdBtnProg, &C::Program1}},
    {"verify",
     "verify the main flash against --file",
     &Operations::SpdBtnVerifyClick,
     ReadBack::None,
     {&C::SpdBtnVerify, &C::Verify1}},
    {"auto",
     "blank check, erase when not blank, program and verify",
     &Operations::SpdBtnAutoClick,
     ReadBack::None,
     {&C::SpdBtnAuto, &C::AutoProg1, nullptr, true}},
    {"read",
     "read the main flash into OUT (raw binary of the chip's range)",
     &Operations::ReadMemory1Click,
     ReadBack::MainFlash,
     {&C::SpdBtnRdMain, &C::ReadMemory1}},
    {"checksum",
     "read the chip's checksum",
     &Operations::CheckSum1Click,
     ReadBack::None,
     {nullptr, &C::CheckSum1}},
    {"info",
     "read the chip information: signature, protection, OCD-ID, option bytes",
     &Operations::ReadChipSignature1Click,
     ReadBack::None,
     {&C::SpdBtnRdChipInfo, &C::ReadChipSignature1}},
    {"download",
     "download the images and the settings into the programmer's memory",
     &Operations::SpdBtnDownLoadClick,
     ReadBack::None,
     {&C::SpdBtnDownLoad, &C::Download1}},
    {"write-option",
     "write the security flags, OCD-ID and option data",
     &Operations::WriteOption1Click,
     ReadBack::None,
     {nullptr, &C::WriteOption1}},
    {"df-blank",
     "blank-check the data flash",
     &Operations::DataFlashBLCClick,
     ReadBack::None,
     {nullptr, &C::DataFlashBLC}},
    {"df-erase",
     "erase the data flash",
     &Operations::DataFlashERSClick,
     ReadBack::None,
     {nullptr, &C::DataFlashERS}},
    {"df-program",
     "program the data flash from --data-flash",
     &Operations::DataFlashWT1Click,
     ReadBack::None,
     {nullptr, &C::DataFlashPRG}},
    {"df-verify",
     "verify the data flash",
     &Operations::DataFlashVFYClick,
     ReadBack::None,
     {nullptr, &C::DataFlashVFY}},
    {"df-read",
     "read the data flash into OUT (raw binary)",
     &Operations::DataFlashRD1Click,
     ReadBack::DataFlash,
     {&C::SpdBtnRdData, &C::DataFlashRD1}},
    {"e2-erase",
     "erase the E2 area",
     &Operations::E2Erase1Click,
     ReadBack::None,
     {nullptr, &C::E2Erase1, &C::E2Command1}},
    {"e2-program",
     "program the E2 area from --e2",
     &Operations::E2Program1Click,
     ReadBack::None,
     {nullptr, &C::E2Program1, &C::E2Command1}},
    {"e2-read",
     "read the E2 area into OUT (raw binary)",
     &Operations::E2Read1Click,
     ReadBack::E2,
     {&C::SpdBtnRdE2x, &C::E2Read1, &C::E2Command1}},
};

const std::vector<std::string> kPathOptions = {"--port", "--file", "--data-flash", "--e2"};

}  // namespace

const OperationCommand* FindOperationCommand(const std::string& name) {
  for (const OperationCommand& c : kOperationCommands)
    if (name == c.name) return &c;
  return nullptr;
}

std::vector<std::string> OperationOptionNames() {
  std::vector<std::string> names = kPathOptions;
  names.insert(names.end(), kSettingsOptionNames.begin(), kSettingsOptionNames.end());
  return names;
}

std::string OperationOptionsHelp() {
  return "  --port P          the programmer's port (default: the last one listed, see 'ports')\n"
         "  --file F          object file for the main flash (.hex, .s19/.mot/.s28..., .bin)\n"
         "  --data-flash F    object file for the data flash\n"
         "  --e2 F            object file for the E2 area\n"
         "Ten seconds without a byte from the programmer end the operation (1000 ticks of the\n"
         "10 ms operation timer; KORVEX_TIMER1_MS=1..10 sets the tick, for tests).\n" +
         SettingsOptionsHelp();
}

namespace {

std::string Synopsis(const OperationCommand& c) {
  return std::string(c.name) + (c.readBack != ReadBack::None ? " OUT" : "") + " [options]";
}

std::string Help(const OperationCommand& c) {
  return "usage: korvex715car-cli " + Synopsis(c) + "\n\n" + c.summary +
         ".\n"
         "Connects the programmer, chooses the chip, loads the files, sets the settings page as the\n"
         "options say, and runs the command as its button in the window does (a command the window\n"
         "does not offer for the chip is refused). The information log\n"
         "goes to stdout as it grows; a progress bar goes to stderr when that is a terminal.\n"
         "Exit code 0 when the operation ended successfully; 1 when it failed, timed out, found the\n"
         "chip not blank or could not start (the message says why); 2 for a usage error.\n"
         "\n" +
         OperationOptionsHelp();
}

int RunOperationCommand(const OperationCommand& c, const std::vector<std::string>& words) {
  std::vector<std::string> args = words;
  std::string out;
  if (c.readBack != ReadBack::None && !args.empty() && !args[0].starts_with("-")) {
    out = args[0];
    args.erase(args.begin());
  }
  const ParsedOptions options = ParseOptions(args, OperationOptionNames());
  if (options.help) {
    std::fputs(Help(c).c_str(), stdout);
    return 0;
  }
  if (!options.error.empty() || (c.readBack != ReadBack::None && out.empty())) {
    const std::string why = options.error.empty() ? "the output file OUT is missing" : options.error;
    std::fprintf(stderr, "%s: %s (see --help)\n", c.name, why.c_str());
    return 2;
  }

  int argc = 1;
  char program[] = "korvex715car-cli";
  char* argv[] = {program, nullptr};
  QCoreApplication app(argc, argv);
  return RunOperation({c.name, c.command, c.offeredBy, c.readBack, out}, options.values,
                      isatty(STDERR_FILENO) == 1);
}

template <size_t I>
int RunIndexed(const std::vector<std::string>& args) {
  return RunOperationCommand(kOperationCommands[I], args);
}

template <size_t... I>
bool RegisterAll(std::index_sequence<I...>) {
  return (RegisterCommand({kOperationCommands[I].name, Synopsis(kOperationCommands[I]),
                           kOperationCommands[I].summary, &RunIndexed<I>, true}) &&
          ...);
}

[[maybe_unused]] const bool kRegistered =
    RegisterAll(std::make_index_sequence<std::size(kOperationCommands)>());

}  // namespace
}  // namespace korvex::cli
