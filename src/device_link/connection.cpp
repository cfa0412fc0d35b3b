// Listing the candidate ports, choosing one, connecting with the probe, recognising the
// programmer by its reply, and losing the line.
#include <algorithm>
#include <cstring>

#include "codec/codec.h"
#include "common/text_format.h"
#include "device_link/device_link.h"
#include "device_link/result_texts.h"

namespace korvex {

namespace {

constexpr DeviceName MakeDeviceName(const char* name) {
  DeviceName area{};
  for (size_t i = 0; name[i] != 0; ++i) area[i] = static_cast<uint8_t>(name[i]);
  return area;
}

constexpr const char* kNoPortText = "请选择通讯口......";
constexpr const char* kPortLostText = "请连接设备......";
constexpr const char* kNotFoundText = "未找到设备：";
constexpr const char* kLostMidOperationText = "编程器连接已断开，操作未完成！";
constexpr const char* kLostIdleText = "编程器连接已断开！";

// Pauses that let the USB adapter settle after a close and after an open.
constexpr int kAfterCloseMs = 5;
constexpr int kAfterOpenMs = 10;

}  // namespace

const DeviceName kDeviceName1 = MakeDeviceName("Korvex715Car");
const DeviceName kDeviceName2 = MakeDeviceName("Korvex715CAR");

DeviceLink::DeviceLink(TargetParams& params, WorkbenchState& state, LinkListener& listener, SerialLine& line,
                       PortScanner& scanner, Dialogs& dialogs, Clock& clock)
    : params_(params),
      state_(state),
      listener_(listener),
      line_(line),
      scanner_(scanner),
      dialogs_(dialogs),
      clock_(clock) {
  ports_.text = kNoPortText;
  line_.SetEvents(this);
}

DeviceLink::~DeviceLink() { line_.SetEvents(nullptr); }

void DeviceLink::ForgetDevice(DisconnectReason reason) {
  const bool wasConnected = state_.deviceConnected != 0;
  state_.deviceConnected = 0;
  if (wasConnected) listener_.Disconnected(deviceName_, state_.extendedFrameMode != 0, reason);
}

void DeviceLink::BtnFreshClick() {
  ports_.items.clear();
  ports_.chosen = -1;
  probeWaitTicks_ = 0;  // the operator moved on: no reason for a connect given up
  if (line_.IsOpen()) {
    line_.Close();
    ForgetFrameInFlight();
    // With the port closed an operation would only time out; make it ask for a connect instead.
    ForgetDevice(DisconnectReason::Refresh);
  }
  ports_.items = scanner_.ScanPorts();
  std::sort(ports_.items.begin(), ports_.items.end());
  if (ports_.items.empty()) {
    ports_.text = kNoPortText;
  } else {
    ports_.chosen = static_cast<int>(ports_.items.size()) - 1;
    ports_.text = ports_.items.back();
    portName_ = ports_.text;
  }
  ReportPorts();
}

void DeviceLink::ComboBoxCOMChange(int itemIndex) {
  if (itemIndex < 0 || itemIndex >= static_cast<int>(ports_.items.size())) return;
  ports_.chosen = itemIndex;
  ports_.text = ports_.items[itemIndex];
  portName_ = ports_.text;
  ReportPorts();
}

void DeviceLink::ConnectFailed(const std::string& reason) {
  probeWaitTicks_ = 0;
  connectFailure_ = reason;
  LogLine(kNotFoundText + reason, LogSeverity::Failure);
}

void DeviceLink::BitBtnFindDevClick() {
  probeWaitTicks_ = 0;
  connectFailure_.clear();
  if (ports_.items.empty()) return ConnectFailed(NoPortReason(scanner_.LeftOut()));
  PlainLine("> 查找设备............");
  if (line_.IsOpen()) line_.Close();
  clock_.Sleep(kAfterCloseMs);
  ForgetDevice(DisconnectReason::Reconnect);
  state_.busy = 0;
  ForgetFrameInFlight();
  line_.Open(portName_);
  if (const std::string note = line_.OpenNote(); !note.empty()) PlainLine(note, LogSeverity::Warning);
  clock_.Sleep(kAfterOpenMs);
  if (!line_.IsOpen()) return ConnectFailed(OpenFailedReason(portName_, line_.OpenError()));
  SendProbe();
  probeWaitTicks_ = kProbeWaitTicks;
  listener_.ProbeSent();
}

bool DeviceLink::ProbeReply() {
  uint16_t decodedLength = 0;
  if (receiver_.TakeFrame(frame_.data(), &decodedLength) != 0) return false;
  listener_.ReplyDecoded({frame_.data(), decodedLength});
  if (awaited_ != kIdentificationReply || decodedLength == 0 || frame_[0] != kIdentificationReply) {
    DropReply(Format("命令0x%02X，此时没有等待应答的探测帧", decodedLength > 0 ? frame_[0] : 0));
    return false;
  }
  awaited_ = kNothingAwaited;
  // The name and the version character lie at its end: a shorter reply leaves the host's own
  // bytes there.
  if (decodedLength < kProbeReplyLength) {
    probeWaitTicks_ = 0;
    connectFailure_ = portName_ + ": " + ResultText(kResultMalformed);
    LogLine(ResultText(kResultMalformed), LogSeverity::Failure);
    return true;
  }
  state_.extendedFrameMode = 0;
  const DeviceName* matched = nullptr;
  for (const DeviceName* name : {&kDeviceName1, &kDeviceName2}) {
    if (KorvexCheckDeviceID(frame_.data(), name->data(), kIdentificationReply) == 0) {
      matched = name;
      break;
    }
  }
  if (!matched) {
    ConnectFailed(
        OtherDeviceReason(portName_, frame_.data() + kDeviceNameAt, kProbeReplyLength - kDeviceNameAt));
    return true;
  }
  probeWaitTicks_ = 0;
  state_.deviceConnected = 1;
  if (frame_[kReplyVersionCharAt] >= kExtendedVersionChar) state_.extendedFrameMode = 1;
  deviceName_ = reinterpret_cast<const char*>(matched->data());
  listener_.Connected(deviceName_, state_.extendedFrameMode != 0);
  LogLine("找到设备：" + deviceName_ + "!");
  return true;
}

void DeviceLink::Comm1RequestHangup() {
  const bool running = state_.busy != 0, wasConnected = state_.deviceConnected != 0;
  line_.Close();
  ForgetDevice(DisconnectReason::LineLost);
  ForgetFrameInFlight();
  if (running) {
    lastResult_ = kNoResultCode;
    lastText_ = kLostMidOperationText;
    PlainLine(std::string("> ") + kLostMidOperationText, LogSeverity::Failure);
    EndOperation(true);
  } else if (probeWaitTicks_ > 0) {
    ConnectFailed(LostWhileProbingReason(portName_));
  } else if (wasConnected) {
    LogLine(kLostIdleText, LogSeverity::Warning);
  }
  const auto lost = std::find(ports_.items.begin(), ports_.items.end(), portName_);
  if (lost != ports_.items.end()) {
    const int index = static_cast<int>(lost - ports_.items.begin());
    ports_.items.erase(lost);
    if (ports_.chosen == index)
      ports_.chosen = -1;
    else if (ports_.chosen > index)
      --ports_.chosen;
  }
  if (ports_.items.empty()) ports_.text = kPortLostText;
  ReportPorts();
}

void DeviceLink::Comm1ReceiveError() {}

}  // namespace korvex
