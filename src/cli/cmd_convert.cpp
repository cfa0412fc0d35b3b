// korvex715car-cli convert: an object file in another format, through the object-file library.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/erased_buffer.h"
#include "cli/reporter.h"
#include "images/file_formats.h"
#include "objfile/objfile.h"

namespace korvex::cli {
namespace {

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

}  // namespace

int RunConvert(const Invocation& inv) {
  const auto fail = [&](const std::string& text) {
    return inv.reporter->Result("convert", kExitFailed, text);
  };
  const std::string& in = inv.positionals[0];
  const std::string& out = inv.positionals[1];
  const FileFormat format = MainFlashFormat(in);
  const Writer writer = WriterFor(out);
  if (format == FileFormat::Unknown || writer == nullptr)
    return UsageError(inv,
                      (format == FileFormat::Unknown ? in : out) + ": not a .hex, .s19, .mot or .bin file");

  auto buffer = std::make_unique<ErasedBuffer>(kFirstBuffer);
  if (buffer->Bytes().empty()) return fail("no memory for the image");
  uint32_t base = 0;
  ReadResult result = ReadInto(format, in, buffer->Bytes(), base);
  if (result.ok() && result.bytesSkipped > 0) {
    const uint64_t span = uint64_t{result.highestAddress} - result.lowestAddress + 1;
    if (span > kMaxSpan) {
      char text[160];
      std::snprintf(text, sizeof text, "%s: its addresses 0x%08X..0x%08X span more than 64 MiB", in.c_str(),
                    result.lowestAddress, result.highestAddress);
      return fail(text);
    }
    base = format == FileFormat::Binary ? 0 : result.lowestAddress;
    buffer = std::make_unique<ErasedBuffer>(span);
    if (buffer->Bytes().empty()) return fail("no memory for the image");
    result = ReadInto(format, in, buffer->Bytes(), base);
  }
  if (!result.ok()) return fail(in + ": " + ReadFaultText(result));
  if (result.bytesStored == 0) return fail(in + ": holds no data");

  const uint32_t first = result.lowestAddress - base;
  const uint32_t last = result.highestAddress - base;
  const WriteResult written = writer(out, buffer->Bytes(), first, last, base);
  if (!written.ok()) return fail(out + ": " + WriteFaultText(written));
  char text[160];
  std::snprintf(text, sizeof text, ": 0x%08X..0x%08X (%u bytes) written to ", result.lowestAddress,
                result.highestAddress, last - first + 1);
  inv.reporter->Text(in + text + out + "\n");
  return inv.reporter->Result("convert", kExitOk, {},
                              JsonObject()
                                  .Add("input", in)
                                  .Add("output", out)
                                  .Add("first_address", static_cast<int64_t>(result.lowestAddress))
                                  .Add("last_address", static_cast<int64_t>(result.highestAddress))
                                  .Add("bytes", static_cast<int64_t>(last - first + 1)));
}

}  // namespace korvex::cli
