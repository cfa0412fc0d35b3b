#include <gtest/gtest.h>

#include <numeric>

#include "device_link/frame_checksum.h"
#include "link_fixture.h"

namespace korvex {
namespace {

class Frames : public LinkFixture {
 protected:
  void SetUp() override {
    Connected();
    params.familyCode = 7;
    params.chipTypeCode = 0x9A;
    params.chipIndex = 3;
    params.blockSize = 0x2000;
    params.flashSize = 512;
  }

  // Checks the header and the trailing checksum of a sent frame.
  void ExpectFrame(const Bytes& f, uint8_t command, uint16_t argument, uint8_t mode, uint8_t kind) {
    EXPECT_EQ(f[0], command);
    EXPECT_EQ(Get16(f, 1), argument);
    EXPECT_EQ(f[3], 7);
    EXPECT_EQ(f[4], 0x9A);
    EXPECT_EQ(f[5], 3);
    EXPECT_EQ(f[6], mode);
    EXPECT_EQ(f[7], kind);
    EXPECT_EQ(Get16(f, 8), 512) << "parameter block at 8";
    const size_t last = f.size() - 3;
    EXPECT_EQ(Get16(f, f.size() - 2), FrameChecksum(f.data(), 0, static_cast<uint32_t>(last)));
  }
};

struct ModeCase {
  bool extended;
  uint8_t mode;
  size_t commandLength, programmingLength;
};

constexpr ModeCase kModes[] = {
    {false, 0x30, 58, 4154},
    {true, 0x60, 106, 4202},
};

TEST_F(Frames, CommandFrameLengthChecksumAndBlockSize) {
  for (const ModeCase& m : kModes) {
    SCOPED_TRACE(m.extended ? "extended" : "normal");
    state.extendedFrameMode = m.extended;
    line.writes.clear();
    link.SendCommand(0x93, 0x0533);
    ASSERT_EQ(line.writes.size(), 1u);
    const Bytes f = Sent(0);
    ASSERT_EQ(f.size(), m.commandLength);
    ExpectFrame(f, 0x93, 0x0533, m.mode, 0);
    if (m.extended) {
      EXPECT_EQ(Get16(f, 102), 0x2000) << "block size";
    }
  }
}

TEST_F(Frames, ProgrammingFrameCarriesDataAfterHeader) {
  Bytes data(kDataBytes);
  std::iota(data.begin(), data.end(), uint8_t{1});
  for (const ModeCase& m : kModes) {
    SCOPED_TRACE(m.extended ? "extended" : "normal");
    state.extendedFrameMode = m.extended;
    line.writes.clear();
    link.SendProgrammingFrame(0x95, 12, data.data());
    const Bytes f = Sent(0);
    ASSERT_EQ(f.size(), m.programmingLength);
    ExpectFrame(f, 0x95, 12, m.mode, 0x10);
    const size_t h = HeaderLength(m.extended);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), f.begin() + h));
    if (m.extended) {
      EXPECT_EQ(Get16(f, 102), 0x2000) << "block size";
    }
  }
}

TEST_F(Frames, ProbeGoesRaw) {
  link.SendProbe();
  ASSERT_EQ(line.writes.size(), 1u);
  EXPECT_EQ(line.writes[0], Bytes(std::begin(kProbeFrame), std::end(kProbeFrame)));
}

}  // namespace
}  // namespace korvex
