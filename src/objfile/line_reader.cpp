#include "objfile/line_reader.h"

#include <cstring>

namespace korvex::objfile {

namespace {

std::string_view TrimEnd(const char* text, size_t length) {
  while (length > 0) {
    const char c = text[length - 1];
    if (c != '\r' && c != ' ' && c != '\t') break;
    --length;
  }
  return {text, length};
}

}  // namespace

LineReader::LineReader(std::string_view text)
    : cursor_(text.data()), end_(text.data() + text.size()), sawAnyByte_(!text.empty()) {}

LineReader::LineReader(std::FILE* file) : file_(file) { cursor_ = end_ = buffer_.data(); }

// Stream mode: moves the unread rest to the front and reads more behind it. False when nothing
// more came.
bool LineReader::Fill() {
  if (file_ == nullptr || std::feof(file_)) return false;
  const size_t rest = static_cast<size_t>(end_ - cursor_);
  std::memmove(buffer_.data(), cursor_, rest);
  const size_t got = std::fread(buffer_.data() + rest, 1, buffer_.size() - rest, file_);
  if (std::ferror(file_)) fault_ = ReadFault::ReadFailed;
  sawAnyByte_ |= got > 0;
  cursor_ = buffer_.data();
  end_ = buffer_.data() + rest + got;
  return got > 0;
}

bool LineReader::Next(std::string_view& line) {
  if (fault_ != ReadFault::None) return false;
  size_t scanned = 0;  // bytes after cursor_ already known to hold no LF
  for (;;) {
    const size_t available = static_cast<size_t>(end_ - cursor_);
    const size_t window = available < kMaxLine ? available : kMaxLine;
    // (An empty file in memory may have no address at all: memchr must not see it.)
    const void* lf = window > scanned ? std::memchr(cursor_ + scanned, '\n', window - scanned) : nullptr;
    if (lf != nullptr) {
      const size_t length = static_cast<size_t>(static_cast<const char*>(lf) - cursor_);
      line = TrimEnd(cursor_, length);
      cursor_ += length + 1;
      ++lineNumber_;
      return true;
    }
    scanned = window;  // still right after Fill moves the rest to the front
    if (window == kMaxLine) {
      ++lineNumber_;
      fault_ = ReadFault::LineTooLong;
      return false;
    }
    if (!Fill()) {
      if (fault_ != ReadFault::None || cursor_ == end_) return false;
      // The last line has no line end.
      line = TrimEnd(cursor_, available);
      cursor_ = end_;
      ++lineNumber_;
      return true;
    }
  }
}

}  // namespace korvex::objfile
