#include "common/number_text.h"

namespace korvex {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Parses into `bits` bits: hexadecimal may use every bit, decimal only the signed range.
std::optional<int64_t> ParseInteger(std::string_view text, int bits) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  bool hex = false;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  if (i == text.size()) return std::nullopt;

  const uint64_t hexLimit = bits == 64 ? UINT64_MAX : (uint64_t{1} << bits) - 1;
  const uint64_t decimalLimit = (uint64_t{1} << (bits - 1)) - (negative ? 0 : 1);
  uint64_t value = 0;
  for (; i < text.size(); ++i) {
    if (hex) {
      const int d = HexDigit(text[i]);
      if (d < 0 || value > (hexLimit >> 4)) return std::nullopt;
      value = value << 4 | static_cast<uint64_t>(d);
    } else {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      const auto d = static_cast<uint64_t>(text[i] - '0');
      if (value > (decimalLimit - d) / 10) return std::nullopt;
      value = value * 10 + d;
    }
  }
  if (negative) value = ~value + 1;
  if (bits == 32) return static_cast<int32_t>(static_cast<uint32_t>(value));
  return static_cast<int64_t>(value);
}

}  // namespace

std::optional<int32_t> ParseInteger32(std::string_view text) {
  const auto value = ParseInteger(text, 32);
  if (!value) return std::nullopt;
  return static_cast<int32_t>(*value);
}

std::optional<int64_t> ParseInteger64(std::string_view text) { return ParseInteger(text, 64); }

std::optional<uint32_t> ParseUnsigned(std::string_view text, uint32_t max) {
  const auto value = ParseInteger(text, 64);
  if (!value || *value < 0 || *value > max) return std::nullopt;
  return static_cast<uint32_t>(*value);
}

}  // namespace korvex
