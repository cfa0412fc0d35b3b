#include "sim/usb_serial_bridge.h"

#include <fstream>

#include "common/number_text.h"

namespace korvex::sim {

namespace {

std::optional<uint32_t> ReadNumber(const std::string& path) {
  if (path.empty()) return std::nullopt;
  std::ifstream in(path);
  std::string text;
  if (!(in >> text)) return std::nullopt;
  return ParseUnsigned(text, UINT32_MAX);
}

}  // namespace

BridgeSettings ReadBridgeSettings(const std::string& latencyTimerFile, const std::string& eventCharFile) {
  BridgeSettings settings;
  if (const auto ms = ReadNumber(latencyTimerFile)) settings.latencyTimer = std::chrono::milliseconds(*ms);
  if (const auto value = ReadNumber(eventCharFile); value && (*value & kEventCharEnabled))
    settings.eventChar = static_cast<uint8_t>(*value);
  return settings;
}

std::vector<BridgePacket> BridgePackets(const std::vector<uint8_t>& reply, const BridgeSettings& settings,
                                        std::chrono::microseconds byteTime) {
  const auto arrival = [&](size_t i) { return byteTime * static_cast<long>(i + 1); };
  std::vector<BridgePacket> packets;
  for (size_t start = 0; start < reply.size();) {
    const auto deadline = arrival(start) + settings.latencyTimer;
    size_t end = start;
    bool eventChar = false;
    while (end < reply.size() && end - start < kBridgePacketBytes && arrival(end) <= deadline && !eventChar)
      eventChar = settings.eventChar == reply[end++];
    const bool handedAtOnce = eventChar || end - start == kBridgePacketBytes;
    packets.push_back({end, handedAtOnce ? arrival(end - 1) : deadline});
    start = end;
  }
  return packets;
}

}  // namespace korvex::sim
