// The device link's reports written into the window's controls.
#include "workbench/link_controls.h"

namespace korvex {

namespace {

constexpr const char* kNoDeviceText = "Device = ??????";

}  // namespace

void LinkControls::SetUp(DeviceLink& link) {
  Controls& c = controls_;
  c.ComboBoxCOM.sorted = true;
  c.ComboBoxCOM.text = link.Ports().text;
  c.ComboBoxCOM.onChange = [this, &link] { link.ComboBoxCOMChange(controls_.ComboBoxCOM.itemIndex); };
  c.BtnFresh.caption = "刷新设备";
  c.BtnFresh.onClick = [&link] { link.BtnFreshClick(); };
  c.BitBtnFindDev.caption = "连接设备";
  c.BitBtnFindDev.onClick = [&link] { link.BitBtnFindDevClick(); };
  c.InfoPanel.caption = kNoDeviceText;
  c.Timer1Enabled = false;
}

void LinkControls::ProgressChanged(const LinkProgress& progress) {
  ProgressBar& bar = controls_.ProgBarX;
  bar.progress = progress.position;
  bar.maxValue = progress.maximum;
  bar.foreColor = progress.state == ProgressState::Failed ? BarColor::Red : BarColor::Blue;
  // The timer starts with the first operation and is never stopped again.
  if (progress.state == ProgressState::Running) controls_.Timer1Enabled = true;
}

void LinkControls::Log(const std::string& line, LogSeverity severity) { log_.Append(line, severity); }

void LinkControls::PortsChanged(const PortList& ports) {
  ComboBox& box = controls_.ComboBoxCOM;
  box.items = ports.items;
  box.itemIndex = ports.chosen;
  box.text = ports.text;
}

// The wait for the probe's answer counts the operation timer's ticks.
void LinkControls::ProbeSent() { controls_.Timer1Enabled = true; }

void LinkControls::Connected(const std::string& deviceName, bool /*extendedFrameMode*/) {
  controls_.InfoPanel.caption = deviceName;
}

void LinkControls::Disconnected(const std::string&, bool, DisconnectReason) {
  controls_.InfoPanel.caption = kNoDeviceText;
}

}  // namespace korvex
