/*
 * Checks how the simulated USB serial bridge cuts a reply into packets, how it reads its settings,
 * and how the line pacer schedules bytes. The packet cases are pure arithmetic: BridgePackets gets
 * a reply, the settings and a byte time, and its end offsets and release times are compared with a
 * table. The settings test writes real files, and the pacer test runs against the real clock.
 */
#include "sim/usb_serial_bridge.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "sim/line_pacer.h"

namespace korvex::sim {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// A reply with 0x7F only as its last byte, so the event character comes once, at the end; length
// must not be zero.
std::vector<uint8_t> Reply(size_t length) {
  std::vector<uint8_t> reply(length, 0x55);
  reply.front() = 0x7E;
  reply.back() = 0x7F;
  return reply;
}

struct Case {
  const char* name;
  std::vector<uint8_t> reply;
  BridgeSettings settings;
  microseconds byteTime;
  // End is the offset just past the packet's last byte, counted from the start of the reply, and
  // release is counted from the start as well.
  std::vector<std::pair<size_t, microseconds>> packets;  // end, release
};

TEST(UsbSerialBridge, HandsPacketsOverWhenFullAtTheEventCharOrWhenTheTimerRunsOut) {
  std::vector<uint8_t> inner = Reply(20);
  // An event character in the middle: the sixth byte ends the first packet after 6 x 11 = 66 us.
  inner[5] = 0x7F;
  const BridgeSettings timer16{milliseconds(16), std::nullopt}, eventChar{milliseconds(16), 0x7F};
  const microseconds line{11};
  // A packet ends at 62 bytes, at the event character, or when the timer started by its first byte
  // runs out. In the 130-byte timer case the tail starts with byte 125, there at 1375 us, and
  // leaves at 17375 us. With the 200 us timer the first packet leaves at 11 + 200 = 211 us, when
  // 19 bytes (209 us) are in; byte 20 arrives at 220 us and starts the next timer, which ends at
  // 420 us, after the last byte at 330 us.
  const Case cases[] = {
      {"short reply waits for the timer", Reply(20), timer16, line, {{20, line + milliseconds(16)}}},
      {"short reply ends with the event char", Reply(20), eventChar, line, {{20, 20 * line}}},
      {"full packets go at once, the event char ends the last",
       Reply(130),
       eventChar,
       line,
       {{62, 62 * line}, {124, 124 * line}, {130, 130 * line}}},
      {"the tail waits from its first byte",
       Reply(130),
       timer16,
       line,
       {{62, 62 * line}, {124, 124 * line}, {130, 125 * line + milliseconds(16)}}},
      {"a timer shorter than a packet's filling cuts it",
       Reply(30),
       {microseconds(200), std::nullopt},
       line,
       {{19, line + microseconds(200)}, {30, 20 * line + microseconds(200)}}},
      {"without the line's pace bytes are there at once",
       Reply(130),
       timer16,
       microseconds(0),
       {{62, microseconds(0)}, {124, microseconds(0)}, {130, milliseconds(16)}}},
      {"the event char flushes wherever it comes", inner, eventChar, line, {{6, 6 * line}, {20, 20 * line}}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<size_t, microseconds>> got;
    for (const BridgePacket& p : BridgePackets(c.reply, c.settings, c.byteTime))
      got.emplace_back(p.end, p.release);
    EXPECT_EQ(got, c.packets) << c.name;
  }
}

TEST(UsbSerialBridge, ReadsItsSettingsAsTheDriverAttributesHoldThem) {
  // The process id keeps test programs running side by side out of each other's files.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("korvex-bridge-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string timer = (dir / "latency_timer").string(), event = (dir / "event_char").string();
  struct Setting {
    const char* timerText;  // nullptr: no file
    const char* eventText;
    milliseconds timer;
    std::optional<uint8_t> eventChar;
  };
  // The event character counts only with bit 0x100 set: 383 is 0x17F and gives 0x7F, while 127
  // lacks the bit and gives none. Decimal and hex are both read, with or without a newline. A
  // missing file or unreadable text falls back to 16 ms and no event character.
  const Setting settings[] = {
      {nullptr, nullptr, milliseconds(16), std::nullopt},
      {"1\n", "383\n", milliseconds(1), 0x7F},
      {"2", "0x17F", milliseconds(2), 0x7F},
      {"16", "127", milliseconds(16), std::nullopt},
      {"fast", "on", milliseconds(16), std::nullopt},
  };
  for (const Setting& s : settings) {
    // Removed in each round, so that a nullptr case does not read the previous round's file.
    std::filesystem::remove(timer);
    std::filesystem::remove(event);
    if (s.timerText) std::ofstream(timer) << s.timerText;
    if (s.eventText) std::ofstream(event) << s.eventText;
    const BridgeSettings read = ReadBridgeSettings(timer, event);
    EXPECT_EQ(read.latencyTimer, s.timer) << (s.timerText ? s.timerText : "none");
    EXPECT_EQ(read.eventChar, s.eventChar) << (s.eventText ? s.eventText : "none");
  }
  std::filesystem::remove_all(dir);
}

// A late wake-up must not shift the bytes behind it: the burst keeps its start.
TEST(LinePacer, SchedulesEveryByteFromTheStartOfItsBurst) {
  LinePacer pacer;
  const auto start = pacer.Begin();
  std::this_thread::sleep_until(pacer.Add(10));
  std::this_thread::sleep_for(milliseconds(3));  // a wake-up far later than the line
  // Counted from the burst's start: 10 + 90 bytes, with the 3 ms of oversleeping left out.
  EXPECT_EQ(pacer.Add(90), start + 100 * kByteTime);
  const auto next = pacer.Begin();
  // The two sleeps have put the present at least this far behind the start.
  EXPECT_GE(next, start + 10 * kByteTime + milliseconds(3)) << "an idle line starts the next burst now";
  // A requested start before the line is free is moved up to that moment.
  EXPECT_EQ(pacer.BeginAt(next - milliseconds(1)), next) << "never before the line is free";
}

}  // namespace
}  // namespace korvex::sim
