/*
 * Walks the process folders of procfs and compares each open-file link with the port's resolved
 * device path. A match records the process's number and name; a process whose links may not be
 * listed is only counted. HolderList then turns the sorted result into one line of text.
 */
#include "platform/port_holders.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace korvex {

namespace fs = std::filesystem;

namespace {

// Gives 0 for an entry that is no process, such as "self". The limit of nine digits keeps
// std::stoi in range: 999999999 still fits an int.
int ProcessId(const fs::path& entry) {
  const std::string name = entry.filename().string();
  if (name.empty() || name.size() > 9) return 0;
  for (const char c : name)
    if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
  return std::stoi(name);
}

// The kernel keeps 15 bytes of a command's name; the program's own name is then taken from its
// command line when that is what was cut.
constexpr size_t kCommandNameRoom = 15;

// A comm shorter than 15 bytes is whole. "gnome-terminal-" has exactly 15, so argv[0],
// "/usr/libexec/gnome-terminal-server", supplies the full name. Where argv[0] doesn't begin with
// the kept bytes, as with a script run by its interpreter, the cut name stands.
std::string CommandName(const fs::path& process) {
  std::ifstream comm(process / "comm");
  std::string name;
  std::getline(comm, name);
  if (name.size() < kCommandNameRoom) return name;
  std::ifstream cmdline(process / "cmdline");
  std::string argv0;
  std::getline(cmdline, argv0, '\0');
  const std::string program = fs::path(argv0).filename().string();
  return program.starts_with(name) ? program : name;
}

}  // namespace

PortHolders FindPortHolders(const std::string& portPath, const std::string& procRoot) {
  PortHolders found;
  std::error_code error;
  // The fd links name the device itself, so a link given as the port must be resolved before
  // comparing. A path that doesn't resolve is only made absolute.
  fs::path device = fs::canonical(portPath, error);
  if (error) device = fs::absolute(portPath, error);

  for (const auto& process : fs::directory_iterator(procRoot, error)) {
    const int pid = ProcessId(process.path());
    if (pid == 0) continue;
    std::error_code listError;
    fs::directory_iterator fds(process.path() / "fd", listError);
    if (listError) {
      // Gone since the listing, or another user's: only the latter hides a holder.
      if (listError == std::errc::permission_denied) ++found.unseenProcesses;
      continue;
    }
    for (const auto& fd : fds) {
      std::error_code linkError;
      if (fs::read_symlink(fd.path(), linkError) == device && !linkError) {
        found.processes.push_back({pid, CommandName(process.path())});
        // One match is enough: a process with the port open twice is still listed once.
        break;
      }
    }
  }
  std::sort(found.processes.begin(), found.processes.end(),
            [](const PortHolder& a, const PortHolder& b) { return a.pid < b.pid; });
  return found;
}

std::string HolderList(const PortHolders& holders) {
  std::string text;
  for (const PortHolder& holder : holders.processes) {
    if (!text.empty()) text += ", ";
    text +=
        (holder.name.empty() ? std::string("?") : holder.name) + " (pid " + std::to_string(holder.pid) + ")";
  }
  return text;
}

}  // namespace korvex
