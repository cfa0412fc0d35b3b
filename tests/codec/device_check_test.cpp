#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "codec/codec.h"

namespace korvex {
namespace {

std::vector<uint8_t> ProbeReply(const std::string& name, uint8_t kind = kIdentificationReply) {
  std::vector<uint8_t> frame(kCodecBufferSize, 0xEE);  // stale bytes beyond the reply
  std::fill(frame.begin(), frame.begin() + kProbeReplyLength, 0);
  frame[0] = kind;
  frame[19] = '3';
  std::memcpy(frame.data() + kDeviceNameAt, name.data(),
              std::min(name.size(), kProbeReplyLength - kDeviceNameAt));
  return frame;
}

std::vector<uint8_t> NameArea(const std::string& name) {
  std::vector<uint8_t> area(kDeviceNameArea, 0);
  std::memcpy(area.data(), name.data(), name.size());
  return area;
}

struct IdCase {
  const char* what;
  std::string replyName;
  uint8_t replyKind;
  std::string expected;
  bool match;
};

TEST(KorvexCheckDeviceID, NamesMustMatchExactly) {
  const std::string longest(kProbeReplyLength - kDeviceNameAt - 1, 'K');  // leaves room for the zero
  const IdCase cases[] = {
      {"same name", "Korvex715Car", 5, "Korvex715Car", true},
      {"second name", "Korvex715CAR", 5, "Korvex715CAR", true},
      {"case differs", "Korvex715CAR", 5, "Korvex715Car", false},
      {"reply name longer", "Korvex715Car2", 5, "Korvex715Car", false},
      {"reply name shorter", "Korvex715Ca", 5, "Korvex715Car", false},
      {"not an identification reply", "Korvex715Car", 0x93, "Korvex715Car", false},
      {"empty expected name", "", 5, "", false},
      {"longest name", longest, 5, longest, true},
      {"name fills the area, no zero", longest + "K", 5, longest + "K", false},
  };
  for (const auto& c : cases) {
    const auto frame = ProbeReply(c.replyName, c.replyKind);
    const auto area = NameArea(c.expected);
    EXPECT_EQ(KorvexCheckDeviceID(frame.data(), area.data(), kIdentificationReply) == 0, c.match) << c.what;
  }
}

TEST(KorvexCheckReturnPacketValid, ResultCodeOrMalformed) {
  std::vector<uint8_t> frame(16, 0);
  frame[1] = 21;
  EXPECT_EQ(KorvexCheckReturnPacketValid(frame.data(), 8), 21);
  EXPECT_EQ(KorvexCheckReturnPacketValid(frame.data(), 4104), 21);
  EXPECT_EQ(KorvexCheckReturnPacketValid(frame.data(), 7), kResultMalformed);
  EXPECT_EQ(KorvexCheckReturnPacketValid(frame.data(), 0), kResultMalformed);
}

}  // namespace
}  // namespace korvex
