#pragma once
// The readers below the file-name entry points of objfile.h, over a file's lines (in memory or
// from a stream) or a binary stream; the fuzz targets feed them from memory.
#include <cstdint>
#include <cstdio>
#include <span>

#include "objfile/file_results.h"
#include "objfile/image_sink.h"
#include "objfile/line_reader.h"

namespace korvex::objfile {

ReadResult ReadIntelHex(LineReader& lines, ImageSink& sink);
ReadResult ReadSRecords(LineReader& lines, ImageSink& sink);
// Stores the stream from destination offset 0; end := offset of the last byte stored.
ReadResult ReadBinary(std::FILE* file, std::span<uint8_t> destination, int32_t& end);

}  // namespace korvex::objfile
