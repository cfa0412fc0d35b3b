// Motorola S-records: 'S' type CC address data SS, where CC counts the bytes after it and SS is
// the ones' complement of the low byte of the sum of CC, address and data. Many writers leave
// out the end record when there is no start address; a file may then end after its count
// record, whose count tells that no data record is missing.
#include <array>
#include <cstdint>

#include "objfile/readers.h"
#include "objfile/record_lines.h"

namespace korvex::objfile {

namespace {

enum class SKind : uint8_t { Header, Data, Count, End, Reserved };

struct SRecordType {
  SKind kind;
  uint8_t addressBytes;
};

// Indexed by the type digit S0..S9.
constexpr std::array<SRecordType, 10> kSRecordTypes = {{
    {SKind::Header, 2},
    {SKind::Data, 2},
    {SKind::Data, 3},
    {SKind::Data, 4},
    {SKind::Reserved, 0},
    {SKind::Count, 2},
    {SKind::Count, 3},
    {SKind::End, 4},
    {SKind::End, 3},
    {SKind::End, 2},
}};

class SRecordParser {
 public:
  explicit SRecordParser(ImageSink& sink) : sink_(sink) {}

  LineVerdict operator()(std::string_view line) {
    if (line.front() != 'S' && line.front() != 's') return {ReadFault::BadRecordStart};
    if (line.size() < 2 || line[1] < '0' || line[1] > '9') return {ReadFault::UnknownRecordType};
    const SRecordType type = kSRecordTypes[line[1] - '0'];
    if (type.kind == SKind::Reserved) return {ReadFault::UnknownRecordType};
    if (const ReadFault fault = DecodePairs(line.substr(2), record_); fault != ReadFault::None)
      return {fault};
    const uint8_t* b = record_.bytes.data();
    if (record_.count < 2 || record_.count != size_t{b[0]} + 1 || b[0] < type.addressBytes + 1)
      return {ReadFault::BadRecordLength};
    if (record_.sum != 0xFF) return {ReadFault::BadChecksum};

    uint32_t address = 0;
    for (uint8_t i = 0; i < type.addressBytes; ++i) address = address << 8 | b[1 + i];
    switch (type.kind) {
      case SKind::Data:
        sink_.Put(address, b + 1 + type.addressBytes, b[0] - type.addressBytes - 1u);
        ++dataRecords_;
        return {};
      case SKind::Count: {
        // The count field holds the low 16 or 24 bits of the number of data records.
        const uint32_t mask = type.addressBytes == 2 ? 0xFFFF : 0xFFFFFF;
        if (address != (dataRecords_ & mask)) return {ReadFault::BadRecordCount};
        return {ReadFault::None, RecordStep::MayBeLast};
      }
      case SKind::End:
        return {ReadFault::None, RecordStep::End};
      default:
        return {};
    }
  }

 private:
  ImageSink& sink_;
  RecordBytes record_;
  uint32_t dataRecords_ = 0;
};

}  // namespace

ReadResult ReadSRecords(LineReader& lines, ImageSink& sink) {
  ReadResult result = WalkRecordLines(lines, SRecordParser(sink));
  sink.Count(result);
  return result;
}

}  // namespace korvex::objfile
