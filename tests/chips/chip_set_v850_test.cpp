#include "chips/chip_set_v850.h"

#include <gtest/gtest.h>

namespace korvex {
namespace {

TEST(CapabilityAndVoltage, ByChipTypeCode) {
  enum Voltage { V3, V5, Neither };
  struct Case {
    uint8_t chipTypeCode;
    uint8_t chipIndex;
    uint8_t capability;
    Voltage from3V3;  // starting at 3.3 V
    Voltage from5V;   // starting at 5 V
  };
  const Case cases[] = {
      {0x80, 0, 0xA1, V3, V5},      {0x92, 0, 0xA1, V3, V3},      {0x90, 0, 0x02, V3, V3},
      {0x93, 0, 0x02, V5, V5},      {0xB0, 0, 0x02, V5, V5},      {0x91, 0, 0x24, V3, V3},
      {0x94, 0, 0x05, V3, V3},      {0x95, 0, 0x05, V3, V3},      {0x96, 0, 0x05, V5, V5},
      {0x97, 0, 0x05, V5, V5},      {0x98, 0, 0x05, V5, V5},      {0x99, 2, 0x05, V5, V5},
      {0x99, 3, 0x05, V3, V3},      {0x9A, 0, 0x05, V3, V3},      {0x9B, 0, 0x05, V5, V5},
      {0x9D, 0, 0x05, V3, V3},      {0x9E, 0, 0x04, V3, V5},      {0xC0, 0, 0x05, V3, V3},
      {0xC2, 0, 0x05, V3, Neither}, {0xC4, 0, 0x05, V3, Neither},
  };
  for (const Case& k : cases) {
    for (const bool start5V : {false, true}) {
      Controls c;
      SetChecked(c, start5V ? c.RadioButtonV5 : c.RadioButtonV3, true);
      TargetParams t;
      t.chipTypeCode = k.chipTypeCode;
      t.chipIndex = k.chipIndex;
      CapabilityAndVoltage(c, t);
      const Voltage expected = start5V ? k.from5V : k.from3V3;
      EXPECT_EQ(t.chipCapabilityCode, k.capability) << std::hex << int{k.chipTypeCode};
      EXPECT_EQ(c.RadioButtonV3.checked, expected == V3) << std::hex << int{k.chipTypeCode} << " " << start5V;
      EXPECT_EQ(c.RadioButtonV5.checked, expected == V5) << std::hex << int{k.chipTypeCode} << " " << start5V;
    }
  }
}

}  // namespace
}  // namespace korvex
