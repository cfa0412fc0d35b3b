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

// Moves the unread rest to the front and reads more behind it. False when nothing more came.
bool LineReader::Fill() {
  if (atEof_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  const size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_);
  if (got > 0) sawAnyByte_ = true;
  end_ += got;
  if (got == 0 || end_ < buffer_.size()) {
    if (std::ferror(file_)) {
      fault_ = ReadFault::ReadFailed;
      return false;
    }
    if (std::feof(file_)) atEof_ = true;
  }
  return got > 0;
}

bool LineReader::Next(std::string_view& line) {
  if (fault_ != ReadFault::None) return false;
  size_t scanned = 0;  // bytes after begin_ already known to hold no LF
  for (;;) {
    const char* start = buffer_.data() + begin_;
    const size_t available = end_ - begin_;
    if (const void* lf = std::memchr(start + scanned, '\n', available - scanned)) {
      const size_t length = static_cast<const char*>(lf) - start;
      line = TrimEnd(start, length);
      begin_ += length + 1;
      ++lineNumber_;
      return true;
    }
    scanned = available;  // still right after Fill moves the rest to the front
    if (available == buffer_.size()) {
      ++lineNumber_;
      fault_ = ReadFault::LineTooLong;
      return false;
    }
    if (!Fill()) {
      if (fault_ != ReadFault::None) return false;
      if (end_ == begin_) return false;
      // The last line has no line end.
      line = TrimEnd(buffer_.data() + begin_, end_ - begin_);
      begin_ = end_;
      ++lineNumber_;
      return true;
    }
  }
}

}  // namespace korvex::objfile
