#pragma once
// What the device link reports while it works. The link owns the facts (the progress of the
// running operation, the port list, the programmer it found); a front end shows them: the
// workbench writes them into the window's controls, the command line prints them, a gang
// runner tags them with its slot.
//
// The link calls the listener on the event-loop thread, in the order things happen, and goes
// on once the call returns; a listener records or shows, it does not call back into the link.
// Every method has an empty default, so a listener overrides only what it shows.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/info_log.h"

namespace korvex {

enum class ProgressState { Running, Succeeded, Failed };

// The bar of the running operation, or of the last one once it ended (then full).
struct LinkProgress {
  int position = 0;
  int maximum = 100;
  ProgressState state = ProgressState::Running;
};

// The candidate ports in sort order; `chosen` indexes `items` (-1: none); `text` is what the
// list shows, an item or a prompt when there is none.
struct PortList {
  std::vector<std::string> items;
  int chosen = -1;
  std::string text;
};

enum class DisconnectReason {
  Reconnect,  // a new connect began: the programmer has to answer the probe again
  Refresh,    // the port list was refreshed, which closes the port
  LineLost,   // the line went away: unplugged, or the peer closed it
};

// No result code ended the operation: the watchdog did, or the line was lost.
inline constexpr int kNoResultCode = -1;

struct OperationResult {
  uint8_t operationCode = 0;  // of the stage that ended
  bool ok = false;
  // The code whose text ended it: the programmer's code of the last reply (0 or 6 on success),
  // the decoder's code for a reply that did not decode, or kNoResultCode.
  int resultCode = kNoResultCode;
  // The last text the link logged for the operation: the success line, the failing code's text,
  // "操作超时！".
  std::string text;
};

class LinkListener {
 public:
  virtual ~LinkListener() = default;
  // The bar moved, was reset by an operation start, or ended full.
  virtual void ProgressChanged(const LinkProgress& /*progress*/) {}
  // One line for the information log, as it is to be shown (time-stamped lines already are).
  virtual void Log(const std::string& /*line*/, LogSeverity /*severity*/) {}
  // A refresh listed the ports, the operator chose one, or a lost line took one away.
  virtual void PortsChanged(const PortList& /*ports*/) {}
  // The probe went out: the programmer's answer is awaited for kProbeWaitTicks ticks.
  virtual void ProbeSent() {}
  // A probe reply named the programmer; `deviceName` is the constant name it matched.
  virtual void Connected(const std::string& /*deviceName*/, bool /*extendedFrameMode*/) {}
  // The programmer found before is no longer connected.
  virtual void Disconnected(const std::string& /*deviceName*/, bool /*extendedFrameMode*/,
                            DisconnectReason /*reason*/) {}
  // The running operation ended: by its last continuation, a failing code or the watchdog.
  virtual void OperationEnded(const OperationResult& /*result*/) {}
  // A frame went to the line: its bytes before encoding (the probe as it is sent).
  virtual void FrameSent(std::span<const uint8_t> /*frame*/) {}
  // A reply was decoded from the line, before it is taken or dropped.
  virtual void ReplyDecoded(std::span<const uint8_t> /*reply*/) {}
};

}  // namespace korvex
