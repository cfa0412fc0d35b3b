#pragma once
// The device link: the frames the host sends, the replies it collects and dispatches, the
// operation watchdog with its progress and result texts, and finding the programmer on a
// serial port.
//
// One instance lives as long as the program (the workbench owns it). It works on the shared
// records and machine interfaces handed to it at construction, owns the frame, transmit and receive buffers,
// the progress, the port list and the name of the programmer it found, and reports every
// change of them to its LinkListener (device_link/link_events.h). Everything runs on the event-loop thread:
// received chunks, the 10 ms tick and the operator's clicks; one frame is in flight at a time, and the next
// one is sent only from the continuation of the previous reply.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "codec/frame_receiver.h"
#include "common/interfaces.h"
#include "common/target_params.h"
#include "common/workbench_state.h"
#include "device_link/connect_reasons.h"
#include "device_link/frame_layout.h"
#include "device_link/link_events.h"

namespace korvex {

// The period of the operation timer's tick.
inline constexpr int kTimer1IntervalMs = 10;

// Ticks of silence (10 ms each) before an operation is ended: 10 s, enough for the slowest
// single-reply operation (a full-chip erase) to answer.
inline constexpr int16_t kWatchdogTicks = 1000;

// After a timeout the next operation first waits this many ticks of quiet line, discarding what
// arrives, so that the late reply is not taken for the answer to its first frame (which may carry
// the same command). The longest reply (a 4 KiB read, about 4.2 KB on the line) takes 46 ms at
// 1,000,000 baud with 11 bits a byte; the USB adapter holds bytes up to its latency timer (16 ms
// by default) before it passes them on. 100 ms of quiet is longer than both together: a reply
// that was on its way has then arrived whole.
inline constexpr int kGuardTicks = 10;

// The operations whose one reply comes at their end: the bar creeps one step per tick meanwhile.
inline constexpr uint8_t kCreepingOperations[] = {19, 21, 25, 35, 37, 41, 57, 67};

// The two names the programmer answers the probe with, as 256-byte zero-padded areas.
using DeviceName = std::array<uint8_t, 256>;
extern const DeviceName kDeviceName1;  // "Korvex715Car"
extern const DeviceName kDeviceName2;  // "Korvex715CAR"

class DeviceLink : public SerialEvents {
 public:
  using Buffer = std::array<uint8_t, kBufferSize>;
  // The continuation of an operation: gets the reply's result code.
  using Continuation = std::function<void(uint8_t result)>;

  // Takes the line's events (SetEvents) until destroyed; everything handed in must outlive it.
  DeviceLink(TargetParams& params, WorkbenchState& state, LinkListener& listener, SerialLine& line,
             PortScanner& scanner, Dialogs& dialogs, Clock& clock);
  ~DeviceLink() override;
  DeviceLink(const DeviceLink&) = delete;
  DeviceLink& operator=(const DeviceLink&) = delete;

  // --- Operation watchdog, progress and result reporting ---
  // Arms the busy flag and the watchdog, resets the counters and the bar (maximum `progressMax`).
  // Also called by a continuation that starts the next stage of an operation.
  void StartOperation(uint16_t progressMax);
  // Ends the running operation: busy flag cleared, bar full, failed or succeeded; reports the
  // end with the last reply's result code and the last text logged.
  void EndOperation(bool failed);
  // Ends it as failed by `code`: bar, error box with the code's text, the text as a log line.
  void FailOperation(uint8_t code);
  // A failing result code: error box with the code's text, then the text as a log line.
  void ResultMessage(uint8_t code);
  // Reports "> DATE TIME text" for the information log.
  void LogLine(const std::string& text, LogSeverity severity = LogSeverity::Plain);
  // A line reported as it is, without date and time.
  void PlainLine(const std::string& line, LogSeverity severity = LogSeverity::Plain);
  // Moves the bar of the running operation.
  void SetProgress(int position);
  const LinkProgress& Progress() const { return progress_; }
  // The 10 ms tick.
  void Timer1Timer();
  // Bytes written to and received from the line since the running (or last) operation started:
  // the first stage's start, not the later stages of the same operation.
  uint64_t BytesSent() const { return bytesSent_; }
  uint64_t BytesReceived() const { return bytesReceived_; }

  // --- Frames ---
  // Writes the parameter block at frame position p: 48 bytes, or 96 in extended frame mode.
  void WriteParameterBlock(size_t p);
  // A command frame (58 or 106 raw bytes) with the command byte and argument, sent.
  void SendCommand(uint8_t command, uint16_t argument);
  // A programming frame (4154 or 4202 raw bytes) carrying the 4096 bytes at `data`, sent.
  void SendProgrammingFrame(uint8_t command, uint16_t argument, const uint8_t* data);
  // Encodes frame bytes 0..rawLength-1 into the transmit buffer and writes them to the line.
  void SendFrame(uint16_t rawLength);
  // The unencoded five-byte probe.
  void SendProbe();
  // The command whose reply is awaited: the last frame sent, until its reply is taken or the
  // operation ends; kNothingAwaited when none.
  static constexpr int kNothingAwaited = -1;
  int AwaitedCommand() const { return awaited_; }
  // Ticks of quiet still needed before the held first frame goes out; 0 when none is held.
  int GuardTicks() const { return guardTicks_; }

  // --- Reception and dispatch ---
  void Comm1ReceiveData(const uint8_t* data, size_t length) override;
  // The continuation for replies under `operationCode`; an empty function removes it. Replies
  // under a code without a continuation only clear the busy flag.
  void SetContinuation(uint8_t operationCode, Continuation continuation);

  // --- Port discovery and connection ---
  void BtnFreshClick();                   // refresh the port list
  void ComboBoxCOMChange(int itemIndex);  // take the chosen item as the port name
  void BitBtnFindDevClick();              // open the port and send the probe
  // The line went away: an operation running ends red, saying it did not complete.
  void Comm1RequestHangup() override;
  void Comm1ReceiveError() override;  // receive errors are ignored
  // Why the last connect found no programmer (connect_reasons.h), also logged once; empty
  // while the probe's answer is awaited and once a programmer answered.
  const std::string& ConnectFailure() const { return connectFailure_; }
  bool WaitingForProgrammer() const { return probeWaitTicks_ > 0; }

  // --- State the continuations and the window read ---
  Buffer& FrameBuffer() { return frame_; }
  // Length of the last decoded reply in the frame buffer.
  uint16_t DecodedLength() const { return decodedLength_; }
  // Line bytes of the reply being collected; 0 between replies.
  uint16_t ReceiveCount() const { return static_cast<uint16_t>(receiver_.Collected()); }
  int16_t WatchdogCount() const { return watchdogCount_; }
  uint16_t blockCounter = 0;         // KiB position of the next 4096-byte piece
  uint16_t operationBlockCount = 0;  // KiB end of the running transfer
  const std::string& PortName() const { return portName_; }
  const PortList& Ports() const { return ports_; }
  // The name the last successful probe matched; empty before.
  const std::string& ProgrammerName() const { return deviceName_; }

 private:
  // Each handles the whole frame the receiver holds; true when it was taken as the answer to
  // the frame in flight (or ended the operation), false when dropped.
  bool ProbeReply();
  bool ReplyDispatch();
  // Forgets the bytes collected so far, and with them any partial frame.
  void DiscardReception() { receiver_.Reset(); }
  // A reply that answers no frame in flight: noted in the log, nothing else changes.
  void DropReply(const std::string& why);
  void WriteTransmit(uint16_t length);
  // No reply is awaited any more, and a frame held by the guard is not sent.
  void ForgetFrameInFlight();
  void EndBar(bool failed);  // busy flag cleared, bar full
  void ReportProgress() { listener_.ProgressChanged(progress_); }
  void ReportPorts() { listener_.PortsChanged(ports_); }
  // Clears the device-connected flag, reporting the loss of a programmer that was connected.
  void ForgetDevice(DisconnectReason reason);
  // The connect ends without a programmer: the reason is kept and logged.
  void ConnectFailed(const std::string& reason);
  void WriteHeader(uint8_t command, uint16_t argument, uint8_t payloadKind);
  size_t SealFrame(size_t checksumAt);  // stores the checksum over 0..checksumAt-1, returns the length

  TargetParams& params_;
  WorkbenchState& state_;
  LinkListener& listener_;
  SerialLine& line_;
  PortScanner& scanner_;
  Dialogs& dialogs_;
  Clock& clock_;

  Buffer frame_{};
  Buffer transmit_{};
  FrameReceiver receiver_;  // the receive buffer, decoding as bytes arrive
  uint16_t decodedLength_ = 0;
  int16_t watchdogCount_ = kWatchdogTicks;
  std::string portName_ = "COM2";
  PortList ports_;
  std::string deviceName_;
  std::string connectFailure_;
  int probeWaitTicks_ = 0;  // ticks left for the probe's answer; 0 when none is awaited
  LinkProgress progress_;
  int lastResult_ = kNoResultCode;  // of the last reply dispatched in the running operation
  std::string lastText_;            // the last text logged since the operation started
  int awaited_ = kNothingAwaited;
  bool guardNext_ = false;  // a timeout happened: the next operation starts with the guard
  int guardTicks_ = 0;
  uint16_t heldLength_ = 0;  // encoded bytes of the first frame waiting in the transmit buffer
  uint64_t bytesSent_ = 0;
  uint64_t bytesReceived_ = 0;
  std::array<Continuation, 256> continuations_;
};

}  // namespace korvex
