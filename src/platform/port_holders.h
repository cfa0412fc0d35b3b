#pragma once
// Which processes hold a serial port open: every /proc/<pid>/fd link that resolves to the
// port's device, with the process's name. Processes of other users cannot be looked into
// without privileges; they are counted, so "nobody holds it" is never claimed on a guess.
#include <string>
#include <vector>

namespace korvex {

struct PortHolder {
  int pid = 0;
  std::string name;  // the process's command name (/proc/<pid>/comm)
};

struct PortHolders {
  std::vector<PortHolder> processes;  // by pid, each once
  unsigned unseenProcesses = 0;       // processes whose open files this user may not list
};

// The holders of `portPath` (a device path or a link to one, such as /dev/korvex715car-0).
// procRoot is where procfs is mounted.
PortHolders FindPortHolders(const std::string& portPath, const std::string& procRoot = "/proc");

// "minicom (pid 4242), ModemManager (pid 812)"; empty when no holder was seen.
std::string HolderList(const PortHolders& holders);

}  // namespace korvex
