// The writers: raw binary, Intel HEX and Motorola S-records of buffer[first..last].
#include <algorithm>
#include <array>
#include <cstdint>

#include "common/atomic_file.h"
#include "objfile/hex_digits.h"
#include "objfile/objfile.h"

namespace korvex {

namespace {

using objfile::PutHexByte;

constexpr uint32_t kBytesPerRecord = 16;

// The range clipped to the buffer; false when nothing of it is inside.
bool ClipRange(std::span<const uint8_t> buffer, uint32_t first, uint32_t& last) {
  if (buffer.empty() || first >= buffer.size()) return false;
  last = std::min<uint64_t>(last, buffer.size() - 1);
  return first <= last;
}

// One text record: the start characters, the bytes as digits, a checksum byte, CR LF.
class RecordLine {
 public:
  explicit RecordLine(std::string_view start) {
    end_ = text_.data();
    for (char c : start) *end_++ = c;
  }
  void Byte(uint8_t value) {
    end_ = PutHexByte(end_, value);
    sum_ = static_cast<uint8_t>(sum_ + value);
  }
  void Bytes(const uint8_t* data, size_t count) {
    for (size_t i = 0; i < count; ++i) Byte(data[i]);
  }
  uint8_t Sum() const { return sum_; }
  void Finish(AtomicFile& out, uint8_t checksum) {
    end_ = PutHexByte(end_, checksum);
    *end_++ = '\r';
    *end_++ = '\n';
    out.Write(text_.data(), static_cast<size_t>(end_ - text_.data()));
  }

 private:
  std::array<char, 2 + 2 * (1 + 4 + kBytesPerRecord + 1) + 2> text_;
  char* end_;
  uint8_t sum_ = 0;
};

void HexRecord(AtomicFile& out, uint8_t type, uint16_t offset, const uint8_t* data, size_t count) {
  RecordLine line(":");
  line.Byte(static_cast<uint8_t>(count));
  line.Byte(static_cast<uint8_t>(offset >> 8));
  line.Byte(static_cast<uint8_t>(offset));
  line.Byte(type);
  line.Bytes(data, count);
  line.Finish(out, static_cast<uint8_t>(0x100 - line.Sum()));
}

void SRecord(AtomicFile& out, char type, uint32_t address, uint8_t addressBytes, const uint8_t* data,
             size_t count) {
  const char start[] = {'S', type, '\0'};
  RecordLine line(start);
  line.Byte(static_cast<uint8_t>(addressBytes + count + 1));
  for (int shift = 8 * (addressBytes - 1); shift >= 0; shift -= 8)
    line.Byte(static_cast<uint8_t>(address >> shift));
  line.Bytes(data, count);
  line.Finish(out, static_cast<uint8_t>(~line.Sum()));
}

// The writer's result in the library's terms, the system's reason kept.
WriteResult Finished(AtomicFile& out) {
  const AtomicFileResult result = out.Commit();
  if (result.ok()) return {};
  return {result.created ? WriteFault::WriteFailed : WriteFault::CannotCreate, result.Reason()};
}

}  // namespace

WriteResult DoSaveToBinaryFile(const std::string& fileName, std::span<const uint8_t> buffer, uint32_t first,
                               uint32_t last) {
  AtomicFile out(fileName);
  if (ClipRange(buffer, first, last)) out.Write(buffer.data() + first, last - first + 1);
  return Finished(out);
}

WriteResult SavBinaryToHexFileRT(const std::string& fileName, std::span<const uint8_t> buffer, uint32_t first,
                                 uint32_t last, uint32_t base) {
  AtomicFile out(fileName);
  if (ClipRange(buffer, first, last)) {
    uint32_t upper = 0;  // the upper 16 address bits in force; 0 until a record sets them
    for (uint64_t at = first; at <= last;) {
      const uint32_t address = static_cast<uint32_t>(base + at);
      if (address >> 16 != upper) {
        upper = address >> 16;
        const uint8_t value[] = {static_cast<uint8_t>(upper >> 8), static_cast<uint8_t>(upper)};
        HexRecord(out, 0x04, 0, value, 2);
      }
      const uint64_t toBoundary = 0x10000 - (address & 0xFFFF);
      const uint32_t count =
          static_cast<uint32_t>(std::min<uint64_t>({kBytesPerRecord, last - at + 1, toBoundary}));
      HexRecord(out, 0x00, static_cast<uint16_t>(address), buffer.data() + at, count);
      at += count;
    }
  }
  HexRecord(out, 0x01, 0, nullptr, 0);
  return Finished(out);
}

WriteResult SaveBinaryToMotFileRT(const std::string& fileName, std::span<const uint8_t> buffer,
                                  uint32_t first, uint32_t last, uint32_t base) {
  AtomicFile out(fileName);
  const bool any = ClipRange(buffer, first, last);
  const bool wraps = any && base + last < base + first;
  const uint32_t highest = !any ? 0 : wraps ? 0xFFFFFFFF : base + last;
  // S1/S9, S2/S8 or S3/S7 by the highest address.
  const uint8_t addressBytes = highest <= 0xFFFF ? 2 : highest <= 0xFFFFFF ? 3 : 4;
  const char dataType = static_cast<char>('1' + (addressBytes - 2));
  const char endType = static_cast<char>('9' - (addressBytes - 2));
  SRecord(out, '0', 0, 2, nullptr, 0);
  uint32_t records = 0;
  if (any) {
    for (uint64_t at = first; at <= last; ++records) {
      const uint32_t count = static_cast<uint32_t>(std::min<uint64_t>(kBytesPerRecord, last - at + 1));
      SRecord(out, dataType, static_cast<uint32_t>(base + at), addressBytes, buffer.data() + at, count);
      at += count;
    }
  }
  if (records <= 0xFFFF)
    SRecord(out, '5', records, 2, nullptr, 0);
  else if (records <= 0xFFFFFF)
    SRecord(out, '6', records, 3, nullptr, 0);
  SRecord(out, endType, 0, addressBytes, nullptr, 0);
  return Finished(out);
}

}  // namespace korvex
