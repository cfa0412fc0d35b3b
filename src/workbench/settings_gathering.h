#pragma once
// Gathering the settings page into the target parameters, before every operation.
#include <cstdint>
#include <span>
#include <string>

#include "common/controls.h"
#include "common/interfaces.h"
#include "common/target_params.h"
#include "common/workbench_state.h"

namespace korvex {

// Interface byte: bits 0-3 the interface code, bits 6-7 both set for 5 V.
inline constexpr uint8_t kInterfaceUART = 0;
inline constexpr uint8_t kInterfaceCSI = 3;
inline constexpr uint8_t kInterfaceCSIHS = 5;
inline constexpr uint8_t kInterface5V = 0xC0;

inline constexpr const char* kBadSerialText = "序列号或地址数据含非法字符！";

// Reads every settings control into its target parameter field and the block-mode and
// data-flash-present flags, and sums the chosen blocks of `mainFlash`. A serial number, address
// or increment text that is not a number shows kBadSerialText and stops the gathering there
// (the later fields keep their values); the result is then the log line that names it, and no
// operation may start from these parameters. Empty when every setting gathered.
std::string GatherSettings(Controls& controls, TargetParams& params, WorkbenchState& state, Dialogs& dialogs,
                           std::span<const uint8_t> mainFlash);

// M16C/R32C: the range pages follow the flash window instead of the block range.
void ApplyFamilyRangeOverride(TargetParams& params);

// The protection byte for the checked prohibition boxes of `controls`, by chip type code.
uint8_t ProtectionByte(const Controls& controls, uint8_t chipTypeCode);

}  // namespace korvex
