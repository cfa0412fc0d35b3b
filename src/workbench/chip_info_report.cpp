/*
 * Decodes the reply to a chip information read, once into log lines and once into separate facts.
 * Both ways read the same fixed positions through Reply and share the helpers for name, hex text
 * and protections, so they agree on the values. The chip type code picks the layout: below 0xC0 a
 * selector byte in the reply decides where the addresses and the security byte lie, from 0xC0 on
 * the positions are fixed.
 */
#include "workbench/chip_info_report.h"

#include <optional>
#include <string>

#include "common/text_format.h"

namespace korvex {
namespace {

constexpr size_t kSignatureLengthAt = 8;
constexpr size_t kSignatureAt = 9;
// Positions count from byte 0 of the reply, not from the signature. The selector is therefore the
// signature's third byte, and the end address follows within bytes 12..14 or 14..17.
constexpr size_t kSelectorAt = 11;
constexpr size_t kEndAddress3At = 12;  // selector 0x20
constexpr size_t kEndAddress4At = 14;  // selector 2 or 4
constexpr size_t kSecurity1At = 26;    // selector 1
constexpr size_t kSecurity24At = 36;   // selector 2 or 4
constexpr size_t kDumpAt = 8;
constexpr size_t kDumpLines = 5;
constexpr size_t kOcdIdAt = 42;
constexpr size_t kOcdIdLength = 12;
constexpr size_t kE2SecurityAt = 58;
constexpr size_t kOptionBytesAt = 74;
constexpr size_t kOptionBytes = 4;

constexpr uint8_t kChipTypeV850E2First = 0xC0;
constexpr uint8_t kNameStart = 0x44;  // 'D'
constexpr uint8_t kNameEnd = 0x20;

struct ProtectionBit {
  uint8_t mask;
  const char* line;  // written when the bit is 0
};
constexpr ProtectionBit kProtectionBits[] = {
    {0x10, "芯片Boot区不能再烧写！"}, {0x08, "芯片已被读保护（不可读）！"}, {0x04, "芯片已被写保护！"},
    {0x02, "芯片块擦除功能被禁止！"}, {0x01, "芯片不再可擦写（OTP)！"},
};

const std::string kV850OpenDashes(46, '-');
const std::string kV850CloseDashes(42, '-');
const std::string kE2Dashes(49, '-');

// A view of the caller's bytes, not a copy: it must not outlive the buffer.
class Reply {
 public:
  explicit Reply(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  // The one bounds check for all the fixed positions. A reply too short to hold a selector yields
  // selector 0, for which neither sizes nor security are reported.
  uint8_t At(size_t position) const { return position < bytes_.size() ? bytes_[position] : 0; }
  // Little-endian 7-bit groups.
  uint32_t Groups7(size_t first, size_t count) const {
    uint32_t value = 0;
    // Runs from the last byte, the highest group, down to the first. Bytes 7F 7F 1F give 0x1F,
    // then 0xFFF, then 0x7FFFF.
    for (size_t i = count; i-- > 0;) value = value << 7 | (At(first + i) & 0x7F);
    return value;
  }

 private:
  std::span<const uint8_t> bytes_;
};

// Each byte as "%0.2X" with the separator before or after it.
std::string HexBytes(const Reply& reply, size_t first, size_t count, bool blankBefore) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += Format(blankBefore ? " %02X" : "%02X ", reply.At(first + i));
  return text;
}

// From the first 'D' of the signature up to and including the first blank, or to its end.
// A zero byte ends it too: the log shows text only up to a zero.
std::string ChipName(const Reply& reply) {
  // The length comes from the chip and may exceed the reply; the extra positions read as 0, which
  // ends the name. Without a 'D' the search runs to n and the name is empty.
  const size_t n = reply.At(kSignatureLengthAt);
  std::string name;
  size_t i = 0;
  while (i < n && reply.At(kSignatureAt + i) != kNameStart) ++i;
  for (; i < n; ++i) {
    const uint8_t c = reply.At(kSignatureAt + i);
    if (c == 0) break;
    // The log holds UTF-8; a lone byte above 0x7F would not survive it.
    name += c < 0x80 ? static_cast<char>(c) : '?';
    if (c == kNameEnd) break;
  }
  return name;
}

void SizeLines(uint32_t endAddress, InfoLog& log) {
  // The end address is the last byte's own address, so the size is one more: 0x7FFFF gives 512KB.
  log.Append(Format("Chip Flash Size is  : %uKB", (endAddress + 1) / 1024));
  log.Append(Format("Chip End Address is : 0x%08X", endAddress));
}

// A protection is in force when its bit is 0. 0x1F gives no line; 0x1D has only bit 0x02 clear and
// gives the block erase line alone.
std::vector<std::string> Protections(uint8_t security) {
  std::vector<std::string> lines;
  for (const ProtectionBit& bit : kProtectionBits)
    if ((security & bit.mask) == 0) lines.emplace_back(bit.line);
  return lines;
}

void SecurityLines(uint8_t security, InfoLog& log) {
  log.Append(Format("Chip Security Set is: 0x%02X", security));
  for (const std::string& line : Protections(security)) log.Append(line);
}

// The V850 security byte, where the reply's selector puts it.
std::optional<uint8_t> V850Security(const Reply& reply) {
  // Selector 0x20 has an end address but no security byte here, so it falls to the default and the
  // report leaves the security lines out.
  switch (reply.At(kSelectorAt)) {
    case 2:
    case 4:
      return reply.At(kSecurity24At) & 0x7F;
    case 1:
      return reply.At(kSecurity1At) & 0x7F;
    default:
      return std::nullopt;
  }
}

// "AA BB CC" (the log's separators trimmed).
std::string Trimmed(std::string text) {
  const size_t first = text.find_first_not_of(' ');
  // Empty or all-blank text has no first character to cut from.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

void ReportChipInfoV850(std::span<const uint8_t> bytes, InfoLog& log) {
  const Reply reply(bytes);
  log.Append("Silicon Signature=" + HexBytes(reply, kSignatureAt, reply.At(kSignatureLengthAt), false));
  log.Append(kV850OpenDashes);
  log.Append("Chip Name is = " + ChipName(reply));
  const uint8_t selector = reply.At(kSelectorAt);
  if (selector == 2 || selector == 4) SizeLines(reply.Groups7(kEndAddress4At, 4), log);
  if (selector == 0x20) SizeLines(reply.Groups7(kEndAddress3At, 3), log);
  if (const std::optional<uint8_t> security = V850Security(reply)) SecurityLines(*security, log);
  log.Append(kV850CloseDashes);
}

void ReportChipInfoV850E2(std::span<const uint8_t> bytes, InfoLog& log) {
  const Reply reply(bytes);
  log.Append(kE2Dashes);
  log.Append("Read Chip Silicon Signature,OCD-ID,Security,Option Byte :");
  // Five lines of 16 bytes cover bytes 8..87, which include the OCD-ID, security and option bytes
  // named below. Bytes missing from a short reply show as 00.
  for (size_t k = 0; k < kDumpLines; ++k) log.Append("   " + HexBytes(reply, kDumpAt + 16 * k, 16, false));
  log.Append(kE2Dashes);
  log.Append("Chip Name is = " + ChipName(reply));
  log.Append("Chip OCD-ID:=" + HexBytes(reply, kOcdIdAt, kOcdIdLength, false));
  log.Append("Chip Security Byte:= " + HexBytes(reply, kE2SecurityAt, 1, true));
  log.Append("Chip Option Byte:= " + HexBytes(reply, kOptionBytesAt, kOptionBytes, true));
}

ChipInfoFacts ReadChipInfoFacts(std::span<const uint8_t> bytes, uint8_t chipTypeCode) {
  const Reply reply(bytes);
  ChipInfoFacts facts;
  facts.chipName = Trimmed(ChipName(reply));
  facts.signature = Trimmed(HexBytes(reply, kSignatureAt, reply.At(kSignatureLengthAt), false));
  // This family fills ocdId and optionBytes and leaves protection empty; the other does the
  // reverse.
  if (chipTypeCode >= kChipTypeV850E2First) {
    facts.security = Format("0x%02X", reply.At(kE2SecurityAt));
    facts.ocdId = Trimmed(HexBytes(reply, kOcdIdAt, kOcdIdLength, false));
    facts.optionBytes = Trimmed(HexBytes(reply, kOptionBytesAt, kOptionBytes, true));
    return facts;
  }
  // Without a security byte both fields stay empty, which differs from a byte of 0x00, where all
  // five protections are listed.
  if (const std::optional<uint8_t> security = V850Security(reply)) {
    facts.security = Format("0x%02X", *security);
    facts.protection = Protections(*security);
  }
  return facts;
}

void ReportChipInfo(std::span<const uint8_t> reply, uint8_t chipTypeCode, InfoLog& log) {
  if (chipTypeCode >= kChipTypeV850E2First)
    ReportChipInfoV850E2(reply, log);
  else
    ReportChipInfoV850(reply, log);
}

}  // namespace korvex
