/*
 * Checks the byte layout that WriteParameterBlock gives the target parameters inside the link's
 * frame buffer. SetUp loads recognisable values and floods the buffer with a marker, a test writes
 * the block at kAt, and Expect compares it field by field against the tables. Frame mode decides
 * how long the block is, and the family code decides what bytes 32 to 39 hold.
 */
#include <gtest/gtest.h>

#include "link_fixture.h"

namespace korvex {
namespace {

// One expected value, with its offset counted from the start of the block, not of the buffer.
struct Field {
  size_t offset;
  size_t width;  // bytes
  uint32_t value;
};

class ParameterBlock : public LinkFixture {
 protected:
  // Not zero, so a writer that ignored its position argument would fail.
  static constexpr size_t kAt = 32;

  // The values mostly climb byte by byte, so a swapped field or a reversed byte order shows up as
  // a wrong number.
  void SetUp() override {
    TargetParams& t = params;
    t.flashSize = 0x0102;
    t.blockCount = 0x0304;
    t.resetPowerFlags = 0x05;
    t.chipCapabilityCode = 0x06;
    t.dataFlashExtent = 0x0708;
    t.dataFlashWord = 0x090A;
    t.interfaceByte = 0x0B;
    t.protectionByte = 0x0C;
    t.flashUnitCount = 0x0D;
    t.reservedByte1 = 0x0E;
    t.reservedByte2 = 0x0F;
    t.oscillatorIndex = 0x10;
    t.chipSpecialSum = 0x1112;
    t.chipAdditiveSum = 0x1314;
    t.dataFlashSpecialSum = 0x1516;
    t.dataFlashAdditiveSum = 0x1718;
    t.operationFlags = 0x19;
    t.clockCode = 0x1A;
    t.blockRangeChecksum = 0x1B1C;
    t.vddSettleTime = 0x1D;
    t.resetSettleTime = 0x1E;
    t.optionWord1 = 0x1F20;
    t.dataFlashStartAddress = 0x21222324;
    t.dataFlashEndAddress = 0x25262728;
    t.dataFlashWindowStart = 0x060000;
    t.dataFlashWindowEnd = 0x07FF00;
    t.e2WindowStart = 0x12344000;
    t.e2WindowEnd = 0x56785FFF;
    t.startBlock = 0x292A;
    t.endBlock = 0x2B2C;
    t.rangeStartPage = 0x2D2E;
    t.rangeEndPage = 0x2F30;
    t.serialNumberEnable = 0x31;
    t.serialNumberLength = 0x32;
    t.serialNumberIncrement = 0x33;
    // Only three bytes are sent: the field at offset 53 is 0x353637, and the top byte 0x34 is
    // dropped.
    t.serialNumberAddress = 0x34353637;
    t.serialNumberLow = 0x38393A3B;
    // Only the low 16 bits, 0x3E3F, have room at offset 60.
    t.serialNumberHigh = 0x3C3D3E3F;
    t.flashShieldEndBlock = 0x4041;
    t.quantityLimitEnable = 0x42;
    // A negative value proves that all 32 bits are carried: it is expected as 0xFFFFFFFE.
    t.quantityLimit = -2;
    t.optionWord2 = 0x4344;
    t.chipCrc32 = 0x45464748;
    t.combinedCrcWord = 0x494A4B4C;
    for (size_t i = 0; i < t.ocdId.size(); ++i) t.ocdId[i] = static_cast<uint8_t>(0x50 + i);
    t.flashShieldStartBlock = 0x6162;
    // The marker makes untouched bytes visible; a field that must be zero has to be written as
    // zero to pass.
    link.FrameBuffer().fill(0xEE);
  }

  // Fields are little-endian: 0x0102 at offset 0 means 0x02 in b[32] and 0x01 in b[33].
  void Expect(const Field& f) {
    const auto& b = link.FrameBuffer();
    for (size_t i = 0; i < f.width; ++i)
      EXPECT_EQ(b[kAt + f.offset + i], static_cast<uint8_t>(f.value >> (8 * i))) << "offset " << f.offset + i;
  }
};

// The gap from 32 to 39 is deliberate: its meaning depends on the family, so each test checks it
// itself.
constexpr Field kCommonFields[] = {
    {0, 2, 0x0102},  {2, 2, 0x0304},  {4, 1, 0x05},    {5, 1, 0x06},    {6, 2, 0x0708},  {8, 2, 0x090A},
    {10, 1, 0x0B},   {11, 1, 0x0C},   {12, 1, 0x0D},   {13, 1, 0x0E},   {14, 1, 0x0F},   {15, 1, 0x10},
    {16, 2, 0x1112}, {18, 2, 0x1314}, {20, 2, 0x1516}, {22, 2, 0x1718}, {24, 1, 0x19},   {25, 1, 0x1A},
    {26, 2, 0x1B1C}, {28, 1, 0x1D},   {29, 1, 0x1E},   {30, 2, 0x1F20}, {40, 2, 0x292A}, {42, 2, 0x2B2C},
    {44, 2, 0x2D2E}, {46, 2, 0x2F30},
};

// Offsets 51 and 65 are filler that is written as zero, unlike 94 and 95, which keep the marker.
// The twelve ocdId bytes lie in array order, so 0x50 to 0x53 read as 0x53525150.
constexpr Field kExtendedFields[] = {
    {48, 1, 0x31},       {49, 1, 0x32},       {50, 1, 0x33},       {51, 2, 0},          {53, 3, 0x353637},
    {56, 4, 0x38393A3B}, {60, 2, 0x3E3F},     {62, 2, 0x4041},     {64, 1, 0x42},       {65, 1, 0},
    {66, 4, 0xFFFFFFFE}, {70, 2, 0x4344},     {72, 4, 0x45464748}, {76, 4, 0x494A4B4C}, {80, 4, 0x53525150},
    {84, 4, 0x57565554}, {88, 4, 0x5B5A5958}, {92, 2, 0x6162},     {94, 2, 0xEEEE},  // left to the frame
};

TEST_F(ParameterBlock, NormalModeWritesFortyEightBytes) {
  link.WriteParameterBlock(kAt);
  for (const Field& f : kCommonFields) Expect(f);
  // Without the special family, these eight bytes are the two data flash addresses in full.
  Expect({32, 4, 0x21222324});
  Expect({36, 4, 0x25262728});
  Expect({48, 4, 0xEEEEEEEE});  // nothing past the block
}

TEST_F(ParameterBlock, ExtendedModeAddsSerialQuantityCrcAndOcdId) {
  state.extendedFrameMode = 1;
  link.WriteParameterBlock(kAt);
  for (const Field& f : kCommonFields) Expect(f);
  for (const Field& f : kExtendedFields) Expect(f);
  // The extended block ends by offset 96, so the marker must survive from there on.
  Expect({96, 4, 0xEEEEEEEE});
}

TEST_F(ParameterBlock, FamilyFifteenCarriesWindowsAsSixteenBitValues) {
  params.familyCode = kFamilyM16CR32C;
  link.WriteParameterBlock(kAt);
  // Four 16-bit values replace the two addresses. The data flash window loses its low byte,
  // 0x07FF00 becoming 0x07FF, while the E2 window loses its high half, 0x56785FFF becoming 0x5FFF.
  Expect({32, 2, 0x0600});  // window start 0x60000: bits 8..23
  Expect({34, 2, 0x4000});  // E2 window start: low 16 bits
  Expect({36, 2, 0x07FF});
  Expect({38, 2, 0x5FFF});
  // The byte order is checked once more on the raw buffer, without going through Expect.
  EXPECT_EQ(link.FrameBuffer()[kAt + 32], 0x00);
  EXPECT_EQ(link.FrameBuffer()[kAt + 33], 0x06);
}

}  // namespace
}  // namespace korvex
