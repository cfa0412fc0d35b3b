#pragma once
// The readers over an open stream, below the file-name entry points of objfile.h; the fuzz
// targets feed them from memory.
#include <cstdint>
#include <cstdio>
#include <span>

#include "objfile/file_results.h"
#include "objfile/image_sink.h"

namespace korvex::objfile {

ReadResult ReadIntelHex(std::FILE* file, ImageSink& sink);
ReadResult ReadSRecords(std::FILE* file, ImageSink& sink);
// Stores the stream from destination offset 0; end := offset of the last byte stored.
ReadResult ReadBinary(std::FILE* file, std::span<uint8_t> destination, int32_t& end);

}  // namespace korvex::objfile
