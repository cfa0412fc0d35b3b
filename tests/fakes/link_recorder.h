#pragma once
// A front end for the device link's tests: keeps what the link reported, the log lines in the
// log it is given, the latest progress, port list and programmer, every end and loss in order.
#include <string>
#include <vector>

#include "common/info_log.h"
#include "device_link/link_events.h"

namespace korvex::fakes {

class LinkRecorder : public LinkListener {
 public:
  explicit LinkRecorder(InfoLog& log) : log_(log) {}

  LinkProgress progress;
  int progressReports = 0;
  PortList ports;
  std::string device;  // the name of the last programmer connected
  bool extendedFrameMode = false;
  std::vector<DisconnectReason> disconnects;
  std::vector<OperationResult> results;

  void ProgressChanged(const LinkProgress& p) override {
    progress = p;
    ++progressReports;
  }
  void Log(const std::string& line, LogSeverity severity) override { log_.Append(line, severity); }
  void PortsChanged(const PortList& p) override { ports = p; }
  void Connected(const std::string& name, bool extended) override {
    device = name;
    extendedFrameMode = extended;
  }
  void Disconnected(const std::string&, bool, DisconnectReason reason) override {
    disconnects.push_back(reason);
  }
  void OperationEnded(const OperationResult& result) override { results.push_back(result); }

 private:
  InfoLog& log_;
};

}  // namespace korvex::fakes
