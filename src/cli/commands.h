#pragma once
// The run function of each command in the table (command_table.cpp). A run function gets the
// parsed command line, reports through its reporter and returns the exit code of
// Reporter::Result.
#include "cli/command_line.h"

namespace korvex::cli {

int RunChips(const Invocation& invocation);
int RunConnect(const Invocation& invocation);
int RunConvert(const Invocation& invocation);
int RunDoctor(const Invocation& invocation);
int RunGangCommand(const Invocation& invocation);
int RunLoad(const Invocation& invocation);
int RunPorts(const Invocation& invocation);
int RunRecords(const Invocation& invocation);
int RunSaveProject(const Invocation& invocation);
int RunSettings(const Invocation& invocation);
// Every device operation (blank, erase, program, ... , e2-read), by the command's name.
int RunOperation(const Invocation& invocation);

// A usage error found by the command itself (exit 2), as the parser reports its own.
int UsageError(const Invocation& invocation, const std::string& text);

}  // namespace korvex::cli
