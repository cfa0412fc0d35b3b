// Listing the candidate ports, choosing one, connecting with the probe, recognising the
// programmer by its reply, and losing the line.
#include <algorithm>
#include <cstring>

#include "codec/codec.h"
#include "device_link/device_link.h"

namespace korvex {

namespace {

constexpr DeviceName MakeDeviceName(const char* name) {
  DeviceName area{};
  for (size_t i = 0; name[i] != 0; ++i) area[i] = static_cast<uint8_t>(name[i]);
  return area;
}

constexpr const char* kNoPortText = "请选择通讯口......";
constexpr const char* kPortLostText = "请连接设备......";

// Pauses that let the USB adapter settle after a close and after an open.
constexpr int kAfterCloseMs = 5;
constexpr int kAfterOpenMs = 10;

}  // namespace

const DeviceName kDeviceName1 = MakeDeviceName("Korvex715Car");
const DeviceName kDeviceName2 = MakeDeviceName("Korvex715CAR");

DeviceLink::DeviceLink(TargetParams& params, WorkbenchState& state, Controls& controls, InfoLog& log,
                       SerialLine& line, PortScanner& scanner, Dialogs& dialogs, Clock& clock)
    : params_(params),
      state_(state),
      controls_(controls),
      log_(log),
      line_(line),
      scanner_(scanner),
      dialogs_(dialogs),
      clock_(clock) {
  line_.SetEvents(this);
}

DeviceLink::~DeviceLink() { line_.SetEvents(nullptr); }

void DeviceLink::SetUpControls() {
  Controls& c = controls_;
  c.ComboBoxCOM.sorted = true;
  c.ComboBoxCOM.text = kNoPortText;
  c.ComboBoxCOM.onChange = [this] { ComboBoxCOMChange(); };
  c.BtnFresh.caption = "刷新设备";
  c.BtnFresh.onClick = [this] { BtnFreshClick(); };
  c.BitBtnFindDev.caption = "连接设备";
  c.BitBtnFindDev.onClick = [this] { BitBtnFindDevClick(); };
  c.InfoPanel.caption = "Device = ??????";
  c.Timer1Enabled = false;
}

void DeviceLink::BtnFreshClick() {
  ComboBox& ports = controls_.ComboBoxCOM;
  ports.items.clear();
  ports.itemIndex = -1;
  if (line_.IsOpen()) {
    line_.Close();
    // With the port closed an operation would only time out; make it ask for a connect instead.
    state_.deviceConnected = 0;
  }
  ports.items = scanner_.ScanPorts();
  std::sort(ports.items.begin(), ports.items.end());
  if (ports.items.empty()) {
    ports.text = kNoPortText;
    return;
  }
  ports.itemIndex = static_cast<int>(ports.items.size()) - 1;
  ports.text = ports.items.back();
  portName_ = ports.text;
}

void DeviceLink::ComboBoxCOMChange() {
  const ComboBox& ports = controls_.ComboBoxCOM;
  if (ports.itemIndex >= 0 && ports.itemIndex < static_cast<int>(ports.items.size()))
    portName_ = ports.items[ports.itemIndex];
}

void DeviceLink::BitBtnFindDevClick() {
  if (controls_.ComboBoxCOM.items.empty()) return;
  log_.Append("> 查找设备............");
  if (line_.IsOpen()) line_.Close();
  clock_.Sleep(kAfterCloseMs);
  state_.deviceConnected = 0;
  state_.busy = 0;
  line_.Open(portName_);
  clock_.Sleep(kAfterOpenMs);
  if (line_.IsOpen()) SendProbe();
}

void DeviceLink::ProbeReply(uint16_t count) {
  uint16_t decodedLength = 0;
  if (GetAndDecodePacketFromBuffer(receive_.data(), frame_.data(), &decodedLength, count) != 0) return;
  state_.extendedFrameMode = 0;
  const DeviceName* matched = nullptr;
  for (const DeviceName* name : {&kDeviceName1, &kDeviceName2}) {
    if (KorvexCheckDeviceID(frame_.data(), name->data(), kIdentificationReply) == 0) {
      matched = name;
      break;
    }
  }
  if (!matched) return;
  state_.deviceConnected = 1;
  if (frame_[kReplyVersionCharAt] >= kExtendedVersionChar) state_.extendedFrameMode = 1;
  const std::string name(reinterpret_cast<const char*>(matched->data()));
  controls_.InfoPanel.caption = name;
  LogLine("找到设备：" + name + "!");
}

void DeviceLink::Comm1RequestHangup() {
  line_.Close();
  state_.deviceConnected = 0;
  state_.busy = 0;
  ComboBox& ports = controls_.ComboBoxCOM;
  const auto lost = std::find(ports.items.begin(), ports.items.end(), portName_);
  if (lost != ports.items.end()) {
    const int index = static_cast<int>(lost - ports.items.begin());
    ports.items.erase(lost);
    if (ports.itemIndex == index)
      ports.itemIndex = -1;
    else if (ports.itemIndex > index)
      --ports.itemIndex;
  }
  if (ports.items.empty()) ports.text = kPortLostText;
}

void DeviceLink::Comm1ReceiveError() {}

}  // namespace korvex
