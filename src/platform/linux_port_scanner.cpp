#include "platform/linux_port_scanner.h"

#include <unistd.h>

#include <QSerialPort>
#include <QSerialPortInfo>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/line_settings.h"
#include "platform/port_holders.h"
#include "platform/port_path.h"

namespace korvex {

namespace fs = std::filesystem;

namespace {

// tty devices whose USB interface is driven by ftdi_sio, as sysfs shows them.
void AddSysfsFtdiPorts(const std::string& sysRoot, std::vector<std::string>& out) {
  std::error_code ec;
  for (const auto& tty : fs::directory_iterator(fs::path(sysRoot) / "class" / "tty", ec)) {
    std::error_code linkError;
    const fs::path driver = fs::read_symlink(tty.path() / "device" / "driver", linkError);
    if (!linkError && driver.filename() == kFtdiDriver)
      out.push_back("/dev/" + tty.path().filename().string());
  }
}

void AddEnvironmentPorts(std::vector<std::string>& out) {
  const char* env = std::getenv("KORVEX_PORTS");
  if (!env) return;
  std::stringstream list(env);
  for (std::string path; std::getline(list, path, ':');)
    if (!path.empty()) out.push_back(ResolvePortPath(path));
}

}  // namespace

SkippedPort WhyNotOpened(const std::string& path, const QSerialPort& port) {
  const std::string detail = port.errorString().toStdString();
  switch (port.error()) {
    case QSerialPort::DeviceNotFoundError:
      return {path, SkipReason::NotFound, detail, {}};
    case QSerialPort::PermissionError:
      // Qt says PermissionError for a held lock too: the file's own access tells them apart.
      if (::access(path.c_str(), R_OK | W_OK) != 0 && errno == EACCES)
        return {path, SkipReason::PermissionDenied, detail, {}};
      return {path, SkipReason::Busy, detail, HolderList(FindPortHolders(path))};
    default:
      return {path, SkipReason::OpenFailed, detail, {}};
  }
}

std::string SkipText(const SkippedPort& s) {
  switch (s.reason) {
    case SkipReason::Busy:
      return s.holders.empty() ? "busy (another program has it open)" : "busy (held by " + s.holders + ")";
    case SkipReason::PermissionDenied:
      return "permission denied (join the dialout group: sudo usermod -aG dialout $USER, then log in again; "
             "or "
             "install the udev rule 70-korvex715car.rules and plug the programmer in again)";
    case SkipReason::NotFound:
      return "no such device";
    case SkipReason::OpenFailed:
      break;
  }
  return "cannot be opened (" + s.detail + ")";
}

std::string DescribeSkip(const SkippedPort& s) { return s.path + ": " + SkipText(s); }

LinuxPortScanner::LinuxPortScanner(std::string sysRoot, std::vector<std::string> extraPorts)
    : sysRoot_(std::move(sysRoot)), extraPorts_(std::move(extraPorts)) {}

std::vector<std::string> LinuxPortScanner::Candidates() const {
  std::vector<std::string> out;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
    if (info.hasVendorIdentifier() && info.vendorIdentifier() == kFtdiVendorId)
      out.push_back(info.systemLocation().toStdString());
  AddSysfsFtdiPorts(sysRoot_, out);
  AddEnvironmentPorts(out);
  out.insert(out.end(), extraPorts_.begin(), extraPorts_.end());
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

PortScan LinuxPortScanner::Scan(const std::vector<std::string>& candidates) {
  PortScan scan;
  for (const std::string& path : candidates) {
    QSerialPort port;
    if (OpenProgrammerPort(port, QString::fromStdString(path))) {
      port.close();
      scan.ports.push_back(path);
    } else {
      scan.skipped.push_back(WhyNotOpened(path, port));
    }
  }
  leftOut_.clear();
  for (const SkippedPort& skipped : scan.skipped) leftOut_.push_back(DescribeSkip(skipped));
  return scan;
}

}  // namespace korvex
