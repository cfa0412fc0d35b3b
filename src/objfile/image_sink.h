#pragma once
// Where a reader puts the bytes of a file: a destination image and the address at its offset 0.
// Keeps every write inside the destination and remembers the extent of what was stored.
#include <cstddef>
#include <cstdint>
#include <span>

#include "objfile/file_results.h"

namespace korvex::objfile {

class ImageSink {
 public:
  ImageSink(std::span<uint8_t> destination, uint32_t base) : destination_(destination), base_(base) {}

  // Stores `count` bytes at consecutive addresses from `address` (modulo 2^32).
  void Put(uint32_t address, const uint8_t* data, size_t count);

  bool Empty() const { return stored_ == 0; }
  uint32_t HighestOffset() const { return highest_; }
  // start/end as the readers report them: addresses of the lowest and highest byte stored,
  // or 0 and -1 when nothing was stored.
  void ReportRange(int32_t& start, int32_t& end) const;
  void Count(ReadResult& result) const {
    result.bytesStored = stored_;
    result.bytesSkipped = skipped_;
    result.lowestAddress = lowestAddress_;
    result.highestAddress = highestAddress_;
  }

 private:
  void Mark(uint32_t firstOffset, uint32_t lastOffset, size_t count);

  std::span<uint8_t> destination_;
  uint32_t base_;
  uint32_t lowest_ = 0;
  uint32_t highest_ = 0;
  uint64_t stored_ = 0;
  uint64_t skipped_ = 0;
  bool anyAddress_ = false;
  uint32_t lowestAddress_ = 0;
  uint32_t highestAddress_ = 0;
};

}  // namespace korvex::objfile
