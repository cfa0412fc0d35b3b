// korvex715car-cli convert: an object file in another format, through the object-file library.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_command.h"
#include "cli/cli_options.h"
#include "cli/erased_buffer.h"
#include "images/file_formats.h"
#include "objfile/objfile.h"

namespace korvex::cli {
namespace {

constexpr const char* kConvertHelp =
    "usage: korvex715car-cli convert IN OUT\n"
    "\n"
    "Reads IN by its extension (.hex Intel HEX, .s19 or .mot Motorola S-records, .bin or none raw\n"
    "binary from address 0) and writes the bytes from its lowest to its highest address to OUT by\n"
    "OUT's extension: .bin raw binary, .hex Intel HEX, .s19 or .mot S-records, each byte at its\n"
    "address. Addresses IN has no data for are written as 0xFF, the erased state of flash.\n"
    "A damaged IN is refused with its fault and line and nothing is written.\n"
    "\n"
    "Exit code 0 when OUT was written, 1 when IN could not be read or OUT not written, 2 for a\n"
    "usage error.\n";

// The first read goes into a main flash sized buffer from address 0; a file with data beyond
// it is read again into a buffer spanning its addresses, up to this much.
constexpr uint32_t kFirstBuffer = 4 * 1024 * 1024;
constexpr uint64_t kMaxSpan = 64 * 1024 * 1024;

using Writer = WriteResult (*)(const std::string&, std::span<const uint8_t>, uint32_t, uint32_t, uint32_t);

WriteResult WriteBinary(const std::string& name, std::span<const uint8_t> buffer, uint32_t first,
                        uint32_t last, uint32_t) {
  return DoSaveToBinaryFile(name, buffer, first, last);
}

Writer WriterFor(std::string_view fileName) {
  const std::string extension = UpperExtension(fileName);
  if (extension == ".BIN") return &WriteBinary;
  if (extension == ".HEX") return &SavBinaryToHexFileRT;
  if (extension == ".S19" || extension == ".MOT") return &SaveBinaryToMotFileRT;
  return nullptr;
}

ReadResult ReadInto(FileFormat format, const std::string& fileName, std::span<uint8_t> buffer,
                    uint32_t base) {
  int32_t start = 0, end = 0;
  switch (format) {
    case FileFormat::Binary:
      return DoOpenFile_BIN_Routine(fileName, buffer, end);
    case FileFormat::IntelHex:
      return DoOpenFile_HEX32_Routine(fileName, base, buffer, start, end);
    case FileFormat::SRecord:
      return DoOpenFile_SXx_Routine(fileName, base, buffer, start, end);
    case FileFormat::Unknown:
      break;
  }
  return {};
}

int Fail(const std::string& text) {
  std::fprintf(stderr, "convert: %s\n", text.c_str());
  return 1;
}

int RunConvert(const std::vector<std::string>& args) {
  const ParsedOptions options = ParseOptions(args, {}, 2);
  if (options.help) {
    std::fputs(kConvertHelp, stdout);
    return 0;
  }
  if (options.error.empty() && options.words.size() != 2) {
    std::fprintf(stderr, "convert: IN and OUT are needed (see --help)\n");
    return 2;
  }
  if (!options.error.empty()) {
    std::fprintf(stderr, "convert: %s (see --help)\n", options.error.c_str());
    return 2;
  }
  const std::string& in = options.words[0];
  const std::string& out = options.words[1];
  const FileFormat format = MainFlashFormat(in);
  const Writer writer = WriterFor(out);
  if (format == FileFormat::Unknown || writer == nullptr) {
    std::fprintf(stderr, "convert: %s: not a .hex, .s19, .mot or .bin file (see --help)\n",
                 (format == FileFormat::Unknown ? in : out).c_str());
    return 2;
  }

  auto buffer = std::make_unique<ErasedBuffer>(kFirstBuffer);
  if (buffer->Bytes().empty()) return Fail("no memory for the image");
  uint32_t base = 0;
  ReadResult result = ReadInto(format, in, buffer->Bytes(), base);
  if (result.ok() && result.bytesSkipped > 0) {
    const uint64_t span = uint64_t{result.highestAddress} - result.lowestAddress + 1;
    if (span > kMaxSpan) {
      char text[160];
      std::snprintf(text, sizeof text, "%s: its addresses 0x%08X..0x%08X span more than 64 MiB", in.c_str(),
                    result.lowestAddress, result.highestAddress);
      return Fail(text);
    }
    base = format == FileFormat::Binary ? 0 : result.lowestAddress;
    buffer = std::make_unique<ErasedBuffer>(span);
    if (buffer->Bytes().empty()) return Fail("no memory for the image");
    result = ReadInto(format, in, buffer->Bytes(), base);
  }
  if (!result.ok()) return Fail(in + ": " + ReadFaultText(result));
  if (result.bytesStored == 0) return Fail(in + ": holds no data");

  const uint32_t first = result.lowestAddress - base;
  const uint32_t last = result.highestAddress - base;
  const WriteResult written = writer(out, buffer->Bytes(), first, last, base);
  if (!written.ok()) return Fail(out + ": " + WriteFaultText(written));
  std::printf("%s: 0x%08X..0x%08X (%u bytes) written to %s\n", in.c_str(), result.lowestAddress,
              result.highestAddress, last - first + 1, out.c_str());
  return 0;
}

}  // namespace

KORVEX_CLI_COMMAND("convert", "convert IN OUT", "convert an object file between HEX, S-records and binary",
                   &RunConvert);

}  // namespace korvex::cli
