#pragma once
// The candidate programmer ports: the USB serial ports of the FTDI bridge family the programmer
// is built on, and the paths named in KORVEX_PORTS (colon-separated: simulated or unusual
// ports). Each is test-opened as the serial line opens it; only ports that open are listed.
#include <string>
#include <vector>

#include "common/interfaces.h"

class QSerialPort;

namespace korvex {

inline constexpr unsigned kFtdiVendorId = 0x0403;
inline constexpr const char* kFtdiDriver = "ftdi_sio";

enum class SkipReason { Busy, PermissionDenied, NotFound, OpenFailed };

struct SkippedPort {
  std::string path;
  SkipReason reason;
  std::string detail;   // the system's error text
  std::string holders;  // a busy port: the processes seen holding it (HolderList), or empty
};

struct PortScan {
  std::vector<std::string> ports;  // sorted
  std::vector<SkippedPort> skipped;
};

// One line for the operator: why the port is not listed, with the hint that fixes it.
std::string DescribeSkip(const SkippedPort& skipped);
// The same without the port's path in front.
std::string SkipText(const SkippedPort& skipped);
// Why `port` did not open with the programmer's line settings.
SkippedPort WhyNotOpened(const std::string& path, const QSerialPort& port);

class LinuxPortScanner : public PortScanner {
 public:
  // sysRoot: where sysfs is (tests point it at a fake tree); extraPorts: added to KORVEX_PORTS.
  explicit LinuxPortScanner(std::string sysRoot = "/sys", std::vector<std::string> extraPorts = {});

  std::vector<std::string> ScanPorts() override { return Scan().ports; }
  // Of the last scan, ScanPorts or Scan.
  std::vector<std::string> LeftOut() const override { return leftOut_; }
  PortScan Scan() { return Scan(Candidates()); }
  // Test-opens these ports only.
  PortScan Scan(const std::vector<std::string>& candidates);
  // The candidates before the test-open, sorted and without repeats.
  std::vector<std::string> Candidates() const;

 private:
  std::string sysRoot_;
  std::vector<std::string> extraPorts_;
  std::vector<std::string> leftOut_;
};

}  // namespace korvex
