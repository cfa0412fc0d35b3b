#pragma once
// The operations over a scripted line: each test plays the programmer by answering the frame
// the host sent last.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codec/codec.h"
#include "fakes/fakes.h"
#include "workbench/link_controls.h"
#include "workbench/operations.h"

namespace korvex {

using fakes::Bytes;

class OperationsTest : public ::testing::Test {
 public:
  TargetParams params;
  WorkbenchState state;
  Controls controls;
  InfoLog log;
  fakes::FakeSerialLine line;
  fakes::FakePortScanner scanner;
  fakes::FakeDialogs dialogs;
  fakes::FakeClock clock;
  fakes::FakeRandom random;
  LinkControls linkControls{controls, log};
  DeviceLink link{params, state, linkControls, line, scanner, dialogs, clock};
  std::vector<uint8_t> mainFlash = std::vector<uint8_t>(4 << 20, 0xFF);
  std::vector<uint8_t> dataFlash = std::vector<uint8_t>(128 << 10, 0xFF);
  std::vector<std::string> hooks;  // the hooks called, in order
  bool settingsGather = true;      // what the gathering hook answers
  Operations ops{params,
                 state,
                 controls,
                 log,
                 link,
                 dialogs,
                 clock,
                 random,
                 {mainFlash, dataFlash, std::span<uint8_t>(dataFlash).subspan(8192)},
                 {[this] {
                    hooks.push_back("gather");
                    return settingsGather;
                  },
                  [this] { hooks.push_back("main"); }, [this] { hooks.push_back("dataflash"); },
                  [this] { hooks.push_back("e2"); }, [this] { hooks.push_back("effective"); },
                  [](const std::string& s) { return "<" + s + ">"; }}};
  size_t answered = 0;  // frames answered so far

  void SetUp() override {
    ops.SetUpControls();
    line.present = {"P"};
    line.Open("P");
    state.deviceConnected = 1;
    state.extendedFrameMode = 1;
    state.chipConfirmed = 1;
    state.fileLoaded = 1;
    params.flashSize = 256;
    params.blockSize = 4096;
    params.blockCount = 64;
    params.flashStartAddress = 0;
    params.flashEndAddress = 256 * 1024 - 1;
  }

  // The raw frame behind the i-th write to the line.
  Bytes Sent(size_t i) const {
    const Bytes& wire = line.writes.at(i);
    Bytes frame(kBufferSize);
    uint16_t length = 0;
    EXPECT_EQ(
        GetAndDecodePacketFromBuffer(wire.data(), frame.data(), &length, static_cast<uint16_t>(wire.size())),
        0);
    frame.resize(length);
    return frame;
  }
  Bytes Last() const { return Sent(line.writes.size() - 1); }
  static uint16_t Get16(const Bytes& b, size_t at) {
    return static_cast<uint16_t>(b.at(at) | b.at(at + 1) << 8);
  }

  // Answers the frame sent last with `result` and, from byte 8 on, `data`.
  void Answer(uint8_t result, const Bytes& data = {}) {
    Bytes raw(8, 0);
    raw[0] = Last()[0];
    raw[1] = result;
    raw.insert(raw.end(), data.begin(), data.end());
    Bytes wire(kBufferSize);
    wire.resize(KorvexEnCodeTxBuffer(raw.data(), wire.data(), static_cast<uint16_t>(raw.size())));
    answered = line.writes.size();
    line.Deliver(wire);
  }

  // Answers every frame with success (read commands with `fill` data) until the host stops
  // sending; returns the number of frames answered.
  size_t AnswerAll(uint8_t fill = 0x5A) {
    size_t n = 0;
    while (line.writes.size() > answered) {
      const uint8_t command = Last()[0];
      const bool read = command == kCmdReadMain || command == kCmdReadDataFlash || command == kCmdReadE2;
      Answer(0, read ? Bytes(4096, fill) : Bytes{});
      ++n;
    }
    return n;
  }

  std::vector<Bytes> SentSince(size_t first) const {
    std::vector<Bytes> frames;
    for (size_t i = first; i < line.writes.size(); ++i) frames.push_back(Sent(i));
    return frames;
  }

  bool Logged(const std::string& text) const {
    for (const std::string& l : log.Lines())
      if (l == text || l.ends_with(" " + text)) return true;
    return false;
  }
  // The log without dates: time-stamped lines lose their "> DATE TIME " prefix.
  std::vector<std::string> Texts() const {
    const std::string stamp = "> " + clock.date + " " + clock.time + " ";
    std::vector<std::string> texts;
    for (const std::string& l : log.Lines())
      texts.push_back(l.starts_with(stamp) ? l.substr(stamp.size()) : l);
    return texts;
  }
};

}  // namespace korvex
