#pragma once
// A model of the programmer's firmware, the peer of the frame protocol. It takes the line
// bytes the host sends (the raw probe or encoded frames, in any chunking), checks every frame
// as a strict peer would and queues encoded replies for the caller to take.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "codec/codec.h"
#include "codec/frame_decoder.h"

namespace korvex {

// Answer frames of this command (and argument, when given) with this result code.
struct ErrorCodeFault {
  uint8_t command = 0;
  std::optional<uint16_t> argument;  // none: any argument
  uint8_t code = 0;
};

struct FirmwareOptions {
  std::string deviceName = "Korvex715Car";
  char versionChar = '3';                // '3' or higher: extended frame mode
  // Requests are the probe and every whole frame, counted from 1 as they arrive.
  std::optional<uint32_t> silentAfter;   // answer only the first N requests
  std::optional<uint32_t> corruptReply;  // break the line check of the reply to request K
  std::optional<uint32_t> hangupAfter;   // drop the line after answering request N (0: at once)
  std::vector<ErrorCodeFault> errorCodes;
  bool noise = false;                    // junk bytes before every reply
  std::ostream* trace = nullptr;         // every decoded frame as one line of hex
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

  bool Extended() const { return options_.versionChar >= '3'; }
  bool HungUp() const { return hungUp_; }  // the hang-up fault fired: the line is gone
  uint32_t Requests() const { return requests_; }
  uint32_t ProbesAnswered() const { return probesAnswered_; }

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
  void Trace(const uint8_t* bytes, size_t length);
  void AddNoise();

  // Handlers (firmware_commands.cpp).
  uint8_t RunDeviceCommand(const Request& request, std::vector<uint8_t>& data);
  uint8_t ReadBlock(const Request& request, std::vector<uint8_t>& data);
  uint8_t ReadChipInformation(const Request& request, std::vector<uint8_t>& data);
  uint8_t Configure(const Request& request, std::vector<uint8_t>& data);
  uint8_t Accept(const Request& request, std::vector<uint8_t>& data);

  FirmwareOptions options_;
  std::vector<uint8_t> frame_;  // the decoded frame
  FrameDecoder decoder_;
  size_t probeAt_ = 0;          // bytes of the probe matched so far
  uint32_t requests_ = 0;
  uint32_t probesAnswered_ = 0;
  bool hungUp_ = false;
  uint32_t noiseState_ = 0x2545F491;
  std::vector<uint8_t> encoded_;
  std::vector<uint8_t> output_;
};

}  // namespace korvex
