#include "sim/chip_info_reply.h"

#include <algorithm>

namespace korvex::sim {
namespace {

// Reply positions (the data starts at 8).
constexpr size_t kDataAt = 8;
constexpr size_t kSignatureAt = 9;
constexpr size_t kEndAddressAt = 14;  // four 7-bit groups
constexpr size_t kNameAt = 18;
constexpr size_t kV850SecurityAt = 36;
constexpr size_t kOcdIdAt = 42;
constexpr size_t kE2SecurityAt = 58;
constexpr size_t kOptionBytesAt = 74;

constexpr uint8_t kVendorCode = 0x10;
constexpr uint8_t kDeviceCode = 0x7F;
constexpr uint8_t kSelectorSizeAndSecurity = 4;

struct Layout {
  size_t nameRoom;
  size_t signatureLength;  // up to and including the blank behind the longest name
};
constexpr Layout kV850{kV850NameRoom, kNameAt - kSignatureAt + kV850NameRoom + 1};
constexpr Layout kV850E2{kV850E2NameRoom, kNameAt - kSignatureAt + kV850E2NameRoom + 1};

}  // namespace

std::vector<uint8_t> ChipInformationData(const ChipMemory& chip) {
  std::vector<uint8_t> reply(kDataAt + kChipInformationLength, 0);
  const Layout& layout = chip.IsV850E2() ? kV850E2 : kV850;

  reply[kDataAt] = static_cast<uint8_t>(layout.signatureLength);
  reply[kSignatureAt] = kVendorCode;
  reply[kSignatureAt + 1] = kDeviceCode;
  reply[kSignatureAt + 2] = kSelectorSizeAndSecurity;
  const uint32_t end = uint32_t{chip.Key().flashKiB} * 1024 - 1;
  for (size_t g = 0; g < 4; ++g) reply[kEndAddressAt + g] = static_cast<uint8_t>(end >> (7 * g) & 0x7F);
  // The name, then blanks to the end of the signature: the host's name ends at the first blank.
  const size_t nameLength = std::min(chip.name.size(), layout.nameRoom);
  std::fill_n(reply.begin() + kNameAt, layout.nameRoom + 1, ' ');
  for (size_t i = 0; i < nameLength; ++i) reply[kNameAt + i] = static_cast<uint8_t>(chip.name[i]) & 0x7F;

  if (chip.IsV850E2()) {
    std::copy(chip.ocdId.begin(), chip.ocdId.end(), reply.begin() + kOcdIdAt);
    reply[kE2SecurityAt] = chip.security;
    std::copy(chip.optionBytes.begin(), chip.optionBytes.end(), reply.begin() + kOptionBytesAt);
  } else {
    reply[kV850SecurityAt] = chip.security;
  }
  return std::vector<uint8_t>(reply.begin() + kDataAt, reply.end());
}

}  // namespace korvex::sim
