// Intel HEX records: ':' LL AAAA TT data CC, where CC makes the sum of all bytes 0 modulo 256.
#include <cstdint>

#include "objfile/readers.h"
#include "objfile/record_lines.h"

namespace korvex::objfile {

namespace {

enum HexRecordType : uint8_t {
  kData = 0x00,
  kEndOfFile = 0x01,
  kExtendedSegment = 0x02,
  kStartSegment = 0x03,
  kExtendedLinear = 0x04,
  kStartLinear = 0x05,
};

class HexRecordParser {
 public:
  explicit HexRecordParser(ImageSink& sink) : sink_(sink) {}

  LineVerdict operator()(std::string_view line) {
    if (line.front() != ':') return {ReadFault::BadRecordStart};
    if (const ReadFault fault = DecodePairs(line.substr(1), record_); fault != ReadFault::None)
      return {fault};
    const uint8_t* b = record_.bytes.data();
    if (record_.count < 5 || record_.count != size_t{b[0]} + 5) return {ReadFault::BadRecordLength};
    if (record_.sum != 0) return {ReadFault::BadChecksum};

    const uint8_t length = b[0];
    const uint16_t offset = static_cast<uint16_t>(b[1] << 8 | b[2]);
    const uint8_t* data = b + 4;
    switch (b[3]) {
      case kData:
        StoreData(offset, data, length);
        return {};
      case kEndOfFile:
        return {ReadFault::None, RecordStep::End};
      case kExtendedSegment:
      case kExtendedLinear: {
        if (length != 2) return {ReadFault::BadRecordLength};
        const uint32_t value = uint32_t{data[0]} << 8 | data[1];
        segmented_ = b[3] == kExtendedSegment;
        base_ = segmented_ ? value << 4 : value << 16;
        return {};
      }
      case kStartSegment:
      case kStartLinear:
        return {};
      default:
        return {ReadFault::UnknownRecordType};
    }
  }

 private:
  // Segment addresses wrap inside their 64 KiB segment; linear ones run on.
  void StoreData(uint16_t offset, const uint8_t* data, uint8_t length) {
    if (segmented_ && uint32_t{offset} + length > 0x10000) {
      const uint32_t head = 0x10000 - offset;
      sink_.Put(base_ + offset, data, head);
      sink_.Put(base_, data + head, length - head);
      return;
    }
    sink_.Put(base_ + offset, data, length);
  }

  ImageSink& sink_;
  RecordBytes record_;
  uint32_t base_ = 0;
  bool segmented_ = false;
};

}  // namespace

ReadResult ReadIntelHex(LineReader& lines, ImageSink& sink) {
  ReadResult result = WalkRecordLines(lines, HexRecordParser(sink));
  sink.Count(result);
  return result;
}

}  // namespace korvex::objfile
