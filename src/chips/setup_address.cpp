#include "chips/setup_address.h"

namespace korvex {

std::optional<uint32_t> ParseSetupAddress(std::string_view text) {
  size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return std::nullopt;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';

  int base = 10;
  std::string_view rest = text.substr(i);
  for (std::string_view prefix : {"0x", "0X", "$", "x"}) {
    if (rest.starts_with(prefix)) {
      base = 16;
      rest.remove_prefix(prefix.size());
      break;
    }
  }
  if (rest.empty()) return std::nullopt;

  const uint64_t limit = negative ? 0x80000000u : 0xFFFFFFFFu;
  uint64_t value = 0;
  for (char c : rest) {
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return std::nullopt;
    value = value * base + digit;
    if (value > limit) return std::nullopt;
  }
  return static_cast<uint32_t>(negative ? 0 - value : value);
}

}  // namespace korvex
