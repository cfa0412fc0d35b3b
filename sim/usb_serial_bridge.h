#pragma once
// The USB-serial bridge between the programmer and the host, as the host's driver sees it: the
// bridge gathers the bytes it receives and hands them over in packets of up to 62 bytes, when
// a packet is full, when its latency timer runs out (counted from the packet's first byte), or
// at once when the byte is its event character.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvex::sim {

inline constexpr size_t kBridgePacketBytes = 62;  // a 64-byte USB packet less two status bytes
inline constexpr std::chrono::milliseconds kDefaultLatencyTimer{16};
inline constexpr unsigned kEventCharEnabled = 0x100;  // bit 8 of the attribute's value

struct BridgeSettings {
  std::chrono::microseconds latencyTimer = kDefaultLatencyTimer;
  std::optional<uint8_t> eventChar;
};

// The settings as the two files hold them, in the form of the driver's sysfs attributes:
// the timer in milliseconds (16 when the file is missing or holds no number), the event
// character enabled when bit 8 of its value is set. An empty path is a missing file.
BridgeSettings ReadBridgeSettings(const std::string& latencyTimerFile, const std::string& eventCharFile);

struct BridgePacket {
  size_t end;                         // the packet holds the bytes after the previous one's end up to here
  std::chrono::microseconds release;  // when the host has it, from the moment the reply started
};

// The packets of one reply whose byte i is off the line at (i + 1) * byteTime.
std::vector<BridgePacket> BridgePackets(const std::vector<uint8_t>& reply, const BridgeSettings& settings,
                                        std::chrono::microseconds byteTime);

}  // namespace korvex::sim
