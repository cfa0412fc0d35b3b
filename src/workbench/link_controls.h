#pragma once
// The window's side of the device link: what the link reports goes into the controls the
// operator sees (progress bar, port list, device panel, information log), and the link's
// buttons and port list are wired to its handlers.
#include "common/controls.h"
#include "common/info_log.h"
#include "device_link/device_link.h"
#include "device_link/link_events.h"

namespace korvex {

class LinkControls : public LinkListener {
 public:
  LinkControls(Controls& controls, InfoLog& log) : controls_(controls), log_(log) {}

  // Start captions of the link's controls and their handlers (refresh and connect buttons,
  // port list, device panel); called once before the window is shown.
  void SetUp(DeviceLink& link);

  void ProgressChanged(const LinkProgress& progress) override;
  void Log(const std::string& line, LogSeverity severity) override;
  void PortsChanged(const PortList& ports) override;
  void ProbeSent() override;
  void Connected(const std::string& deviceName, bool extendedFrameMode) override;
  void Disconnected(const std::string& deviceName, bool extendedFrameMode, DisconnectReason reason) override;

 private:
  Controls& controls_;
  InfoLog& log_;
};

}  // namespace korvex
