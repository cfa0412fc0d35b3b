#pragma once
// What a reader or writer of the object-file library reports.
#include <cstdint>
#include <string>

namespace korvex {

enum class ReadFault : uint8_t {
  None,
  CannotOpen,
  ReadFailed,
  EmptyFile,
  LineTooLong,
  BadRecordStart,  // a line that does not begin with ':' (HEX) or 'S' (S-record)
  BadDigit,
  BadRecordLength,  // the line's length does not match its byte count
  BadChecksum,
  UnknownRecordType,
  BadRecordCount,    // an S5/S6 count that differs from the data records before it
  MissingEndRecord,  // the file ends before its end record: truncated
};

struct ReadResult {
  ReadFault fault = ReadFault::None;
  uint32_t line = 0;  // 1-based line of the fault; for a missing end record the last line
  uint64_t bytesStored = 0;
  uint64_t bytesSkipped = 0;  // data bytes whose offset fell outside the destination
  // Lowest and highest address of every data byte of the file, stored or skipped; meaningful
  // when any byte was read. A record that wraps past 2^32 makes them 0 and 0xFFFFFFFF.
  uint32_t lowestAddress = 0;
  uint32_t highestAddress = 0;
  bool ok() const { return fault == ReadFault::None; }
};

// The fault in words for the operator's log, e.g. "第12行校验和错误"; empty for None.
std::string ReadFaultText(const ReadResult& result);

enum class WriteFault : uint8_t { None, CannotCreate, WriteFailed };

struct WriteResult {
  WriteFault fault = WriteFault::None;
  std::string reason;  // the operating system's words, e.g. "No space left on device"
  bool ok() const { return fault == WriteFault::None; }
};

// The fault and its reason for the operator's log, e.g. "写入文件失败：No space left on device".
std::string WriteFaultText(const WriteResult& result);

}  // namespace korvex
