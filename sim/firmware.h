#pragma once
// A model of the programmer's firmware, the peer of the frame protocol. It takes the line
// bytes the host sends (the raw probe or encoded frames, in any chunking), checks every frame
// as a strict peer would and queues encoded replies for the caller to take.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "codec/codec.h"
#include "codec/frame_decoder.h"
#include "common/frame_trace.h"
#include "sim/chip_memory.h"
#include "sim/frame_params.h"
#include "sim/programmer_memory.h"

namespace korvex {

// Answer frames of this command (and argument, when given) with this result code.
struct ErrorCodeFault {
  uint8_t command = 0;
  std::optional<uint16_t> argument;  // none: any argument
  uint8_t code = 0;
};

// Hold the reply to request K for MS milliseconds.
struct ReplyDelayFault {
  uint32_t request = 0;
  uint32_t ms = 0;
};

// Answer request K with only the first N bytes of its decoded reply, validly framed.
struct ShortReplyFault {
  uint32_t request = 0;
  uint32_t bytes = 0;
};

struct FirmwareOptions {
  std::string deviceName = "Korvex715Car";
  char versionChar = '3';  // '3' or higher: extended frame mode
  // Requests are the probe and every whole frame, counted from 1 as they arrive.
  std::optional<uint32_t> silentAfter;   // answer only the first N requests
  std::optional<uint32_t> corruptReply;  // break the line check of the reply to request K
  std::optional<uint32_t> hangupAfter;   // drop the line after answering request N (0: at once)
  // Send the reply to request K again, ahead of the reply to the request after it: a stale
  // copy that arrives while the next frame is in flight.
  std::optional<uint32_t> duplicateReply;
  // Later replies wait behind a held one: the programmer answers in order.
  std::optional<ReplyDelayFault> delayReply;
  std::optional<ShortReplyFault> shortReply;
  std::vector<ErrorCodeFault> errorCodes;
  bool noise = false;             // junk bytes before every reply
  std::ostream* trace = nullptr;  // every decoded frame and every reply, as common/frame_trace.h writes them
  sim::FreshChip freshChip;       // a chip put in when the frames name a new one
  std::string dumpDirectory;      // where the download's images are written, if set
};

// The payload kind and length a command's frames must have.
enum class FrameShape : uint8_t { Command, Programming, Download, Configuration };

class Firmware {
 public:
  explicit Firmware(FirmwareOptions options = {});
  Firmware(const Firmware&) = delete;
  Firmware& operator=(const Firmware&) = delete;

  void Feed(const uint8_t* bytes, size_t length);
  std::vector<uint8_t> TakeOutput();
  // The duplicate fault: how many bytes at the start of the output taken next are the stale
  // copy (0: none), so a front end can hand them over on their own.
  size_t DuplicateBytes() const { return duplicateEnd_; }
  // The delay fault: the milliseconds the replies held since the last call are to wait (once,
  // when the hold begins), and their release when that time is up.
  std::optional<uint32_t> TakeHoldMs();
  void ReleaseHeld();
  bool Holding() const { return holding_; }

  bool Extended() const { return options_.versionChar >= '3'; }
  bool HungUp() const { return hungUp_; }  // the hang-up fault fired: the line is gone
  uint32_t Requests() const { return requests_; }
  uint32_t ProbesAnswered() const { return probesAnswered_; }

  // The chip in the socket: none until a frame names one (or a kept state puts it in).
  const sim::ChipMemory* Chip() const { return chip_ ? &*chip_ : nullptr; }
  void InsertChip(sim::ChipMemory chip);
  // Counts every change of the chip: its memory, its protection, or a new chip.
  uint32_t ChipChanges() const { return chipChanges_; }
  const sim::ProgrammerMemory& Programmer() const { return programmer_; }
  // The last failure to write the dump, for the operator; empty when all went well.
  const std::string& DumpError() const { return dumpError_; }

  // What a handler gets: the checked frame.
  struct Request {
    uint8_t command;
    uint16_t argument;
    const uint8_t* frame;
    size_t length;
  };
  // A handler returns the result code and may append reply data (from reply byte 8 on).
  using CommandHandler = uint8_t (Firmware::*)(const Request&, std::vector<uint8_t>& data);
  struct Command {
    uint8_t command;
    FrameShape shape;
    CommandHandler handler;
  };

 private:
  static const Command kCommands[];
  static const Command* FindCommand(uint8_t command);

  bool MatchProbe(uint8_t byte);
  void AnswerProbe();
  void AnswerFrame(FrameDecoder::Outcome outcome);
  uint8_t CheckFrame(const Command& command, size_t length) const;
  void Reply(uint8_t command, uint8_t result, const std::vector<uint8_t>& data);
  void Trace(TraceDirection direction, std::span<const uint8_t> bytes);
  void AddNoise(std::vector<uint8_t>& out);

  // Handlers (firmware_commands.cpp).
  uint8_t RunDeviceCommand(const Request& request, std::vector<uint8_t>& data);
  uint8_t ReadMainFlash(const Request& request, std::vector<uint8_t>& data);
  uint8_t ReadDataFlash(const Request& request, std::vector<uint8_t>& data);
  uint8_t ReadE2(const Request& request, std::vector<uint8_t>& data);
  uint8_t ReadChipInformation(const Request& request, std::vector<uint8_t>& data);
  uint8_t ProgramMainFlash(const Request& request, std::vector<uint8_t>& data);
  uint8_t ProgramDataFlash(const Request& request, std::vector<uint8_t>& data);
  uint8_t ProgramE2(const Request& request, std::vector<uint8_t>& data);
  uint8_t StoreDownload(const Request& request, std::vector<uint8_t>& data);
  uint8_t StoreConfiguration(const Request& request, std::vector<uint8_t>& data);

  // Command 0x93, by argument, on the chip the frame names (firmware_device_commands.cpp).
  using DeviceHandler = uint8_t (Firmware::*)(sim::ChipMemory& chip, const sim::FrameParams& params,
                                              std::vector<uint8_t>& data);
  struct DeviceCommand {
    uint16_t argument;
    DeviceHandler handler;
  };
  static const DeviceCommand kDeviceCommands[];
  uint8_t EraseMainFlash(sim::ChipMemory& chip, const sim::FrameParams& params, std::vector<uint8_t>& data);
  uint8_t BlankCheckMainFlash(sim::ChipMemory& chip, const sim::FrameParams& params,
                              std::vector<uint8_t>& data);
  uint8_t VerifyMainFlash(sim::ChipMemory& chip, const sim::FrameParams& params, std::vector<uint8_t>& data);
  uint8_t WriteSecurity(sim::ChipMemory& chip, const sim::FrameParams& params, std::vector<uint8_t>& data);
  uint8_t EraseDataFlash(sim::ChipMemory& chip, const sim::FrameParams& params, std::vector<uint8_t>& data);
  uint8_t BlankCheckDataFlash(sim::ChipMemory& chip, const sim::FrameParams& params,
                              std::vector<uint8_t>& data);
  uint8_t VerifyDataFlash(sim::ChipMemory& chip, const sim::FrameParams& params, std::vector<uint8_t>& data);
  uint8_t ReadChecksum(sim::ChipMemory& chip, const sim::FrameParams& params, std::vector<uint8_t>& data);
  uint8_t EraseE2(sim::ChipMemory& chip, const sim::FrameParams& params, std::vector<uint8_t>& data);

  // The chip the frame's header and parameter block name, put in fresh when it is another
  // one; null, with the refusal code, when the frame describes no chip the programmer takes.
  sim::ChipMemory* SelectChip(const Request& request, sim::FrameParams& params, uint8_t& refusal);
  uint8_t ReadArea(sim::Area area, const Request& request, size_t offset, std::vector<uint8_t>& data);
  uint8_t ProgramArea(sim::Area area, const Request& request, size_t offset);

  FirmwareOptions options_;
  std::vector<uint8_t> frame_;  // the decoded frame
  FrameDecoder decoder_;
  size_t probeAt_ = 0;  // bytes of the probe matched so far
  uint32_t requests_ = 0;
  uint32_t probesAnswered_ = 0;
  bool hungUp_ = false;
  uint32_t noiseState_ = 0x2545F491;
  std::vector<uint8_t> encoded_;
  std::vector<uint8_t> output_;
  std::vector<uint8_t> duplicate_;     // the reply to send again ahead of the next one
  std::vector<uint8_t> duplicateRaw_;  // the same before encoding, for the trace
  size_t duplicateEnd_ = 0;
  bool holding_ = false;
  std::optional<uint32_t> holdMs_;  // not yet taken by the caller
  std::vector<uint8_t> held_;
  std::optional<sim::ChipMemory> chip_;
  uint32_t chipChanges_ = 0;
  sim::ProgrammerMemory programmer_;
  std::string dumpError_;
};

}  // namespace korvex
