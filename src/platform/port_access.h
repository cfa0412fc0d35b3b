#pragma once
// What the machine says about a serial port beyond opening it: whether this user may open it
// and by which right, and what udev recorded for it. For the station check (doctor).
#include <optional>
#include <string>
#include <vector>

namespace korvex {

enum class AccessRight {
  None,      // neither owner, group nor an ACL grants reading and writing
  Root,      // the superuser
  Owner,     // the device file is the user's
  Acl,       // an ACL entry for the user: what udev's uaccess gives the user at the seat
  Group,     // one of the user's groups owns it
  Others,    // everyone may
  NoDevice,  // there is no such file
};

struct PortAccess {
  AccessRight right = AccessRight::None;
  std::string group;  // the device's group, by name where the system knows it
  unsigned mode = 0;  // its permission bits
};

// Whether this process may open the port for reading and writing, and why.
PortAccess CheckPortAccess(const std::string& portPath);

// Where udev keeps its state and rules: KORVEX_UDEV_ROOT in front of the usual places (tests
// point it at a scratch tree), else the machine's own.
std::string UdevRoot();

// The properties udev recorded for the port's device (/run/udev/data/c<major>:<minor>);
// nothing when udev knows no such device (a pseudo-terminal, a machine without udev).
std::optional<std::vector<std::string>> UdevProperties(const std::string& portPath,
                                                       const std::string& udevRoot);

// Where the rule named `name` is installed, among the folders udev reads; empty when nowhere.
std::string InstalledUdevRule(const std::string& name, const std::string& udevRoot);

}  // namespace korvex
