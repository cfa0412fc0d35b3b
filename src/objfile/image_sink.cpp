#include "objfile/image_sink.h"

#include <algorithm>
#include <cstring>

namespace korvex::objfile {

void ImageSink::Mark(uint32_t firstOffset, uint32_t lastOffset, size_t count) {
  if (stored_ == 0) {
    lowest_ = firstOffset;
    highest_ = lastOffset;
  } else {
    lowest_ = std::min(lowest_, firstOffset);
    highest_ = std::max(highest_, lastOffset);
  }
  stored_ += count;
}

void ImageSink::Put(uint32_t address, const uint8_t* data, size_t count) {
  if (count == 0) return;
  const uint32_t lastAddress = static_cast<uint32_t>(address + count - 1);
  const bool wraps = lastAddress < address;
  if (!anyAddress_) {
    lowestAddress_ = address;
    highestAddress_ = lastAddress;
    anyAddress_ = true;
  }
  lowestAddress_ = wraps ? 0 : std::min(lowestAddress_, address);
  highestAddress_ = wraps ? 0xFFFFFFFF : std::max(highestAddress_, lastAddress);
  const uint32_t offset = address - base_;  // modulo 2^32
  const uint64_t size = destination_.size();
  if (uint64_t{offset} + count <= size) {
    std::memcpy(destination_.data() + offset, data, count);
    Mark(offset, static_cast<uint32_t>(offset + count - 1), count);
    return;
  }
  // Part of the record lies outside the image, or its addresses wrap past 2^32.
  for (size_t i = 0; i < count; ++i) {
    const uint32_t at = static_cast<uint32_t>(offset + i);
    if (at < size) {
      destination_[at] = data[i];
      Mark(at, at, 1);
    } else {
      ++skipped_;
    }
  }
}

void ImageSink::ReportRange(int32_t& start, int32_t& end) const {
  if (stored_ == 0) {
    start = 0;
    end = -1;
    return;
  }
  start = static_cast<int32_t>(base_ + lowest_);
  end = static_cast<int32_t>(base_ + highest_);
}

}  // namespace korvex::objfile
