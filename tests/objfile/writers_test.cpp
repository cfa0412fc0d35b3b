/*
 * Checks the files that the Intel HEX, S-record and raw binary writers make from a range of a
 * buffer, whose first and last offset are both included. Exact records are compared where the
 * writer has a choice to make, such as the record type or the cut at 64 KiB, and a round trip
 * through the readers compares content. Failures are provoked with a path whose directory is
 * missing and with a device that is full.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/temp_dir.h"
#include "objfile/objfile.h"

namespace korvex {
namespace {

using testing::TempDir;

std::vector<uint8_t> Pattern(size_t size) {
  std::vector<uint8_t> bytes(size);
  // i * 7 alone repeats after 256 bytes. Adding i >> 8 shifts each block by one, so byte 0 is 0
  // but byte 256 is 1, and the whole repeats only after 64 KiB.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
  return bytes;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find("\r\n", at);
    // Without a further CR LF `end` is npos, and substr cuts the huge count to what is left. A
    // lone LF does not split, so a writer that used it would fail the comparison.
    lines.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 2;
  }
  return lines;
}

TEST(HexWriter, SixteenBytesARecordAndLinearAddressRecordsAtEach64KiB) {
  TempDir dir;
  std::vector<uint8_t> image(0x20010, 0x11);
  const std::string file = dir.Path("a.hex");
  // 0xFFEC to 0x10013 is 40 bytes, written as 16 + 4 + 16 + 4. Records start at the range's first
  // address, unaligned, and the second stops at 0xFFFF because the upper address half changes
  // there. No address record is needed while that half is 0.
  ASSERT_TRUE(SavBinaryToHexFileRT(file, image, 0xFFEC, 0x10013).ok());
  EXPECT_EQ(Lines(TempDir::Read(file)), (std::vector<std::string>{
                                            ":10FFEC0011111111111111111111111111111111F5",
                                            ":04FFFC0011111111BD",
                                            ":020000040001F9",
                                            ":1000000011111111111111111111111111111111E0",
                                            ":0400100011111111A8",
                                            ":00000001FF",
                                        }));
}

TEST(SRecordWriter, RecordTypeFollowsTheHighestAddress) {
  TempDir dir;
  const std::vector<uint8_t> image(0x1000010, 0x22);
  // One type serves the whole file, so the second range gets S2 records although it starts at
  // 0xFFF0. The last range has 2 bytes: 4 + 2 + 1 gives the count 07, and the 0 after it begins
  // the address 00FFFFFF.
  const struct {
    uint32_t first, last;
    const char* data;
    const char* end;
  } cases[] = {
      {0xFFF0, 0xFFFF, "S113FFF0", "S9030000FC"},
      {0xFFF0, 0x10000, "S214", "S804000000FB"},
      {0xFFFFFF, 0x1000000, "S3070", "S70500000000FA"},
  };
  for (const auto& c : cases) {
    const std::string file = dir.Path("a.s19");
    ASSERT_TRUE(SaveBinaryToMotFileRT(file, image, c.first, c.last).ok());
    const std::vector<std::string> lines = Lines(TempDir::Read(file));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.front().substr(0, 2), "S0");
    EXPECT_EQ(lines[1].substr(0, std::string(c.data).size()), c.data) << c.last;
    EXPECT_EQ(lines[lines.size() - 2].substr(0, 2), "S5");
    EXPECT_EQ(lines.back(), c.end) << c.last;
  }
}

// Every writer's file read back by the matching reader gives the range's bytes at their offsets.
TEST(Writers, ReadBackGivesTheSameBytes) {
  TempDir dir;
  const std::vector<uint8_t> image = Pattern(0x30000);
  const struct {
    const char* name;
    WriteResult (*write)(const std::string&, std::span<const uint8_t>, uint32_t, uint32_t, uint32_t);
    ReadResult (*read)(const std::string&, std::span<uint8_t>, int32_t&, int32_t&);
  } formats[] = {
      {"r.hex", &SavBinaryToHexFileRT, &DoOpenFile_HEX_Routine},
      {"r.s19", &SaveBinaryToMotFileRT, &DoOpenFile_S19_Routine},
  };
  const struct {
    // A single byte, the whole image, a short range across 64 KiB with odd ends, and one that
    // starts unaligned and runs to the image's last byte.
    uint32_t first, last;
  } ranges[] = {{0, 0}, {0, 0x2FFFF}, {0xFFF7, 0x10008}, {0x12345, 0x2FFFF}};
  for (const auto& range : ranges) {
    SCOPED_TRACE(range.first);
    for (const auto& format : formats) {
      std::vector<uint8_t> back(0x30000, 0xFF);
      int32_t start = 0, end = 0;
      // Function pointers carry no default arguments, so the fifth argument, which the direct
      // calls leave out, has to be given.
      ASSERT_TRUE(format.write(dir.Path(format.name), image, range.first, range.last, 0).ok());
      ASSERT_TRUE(format.read(dir.Path(format.name), back, start, end).ok()) << format.name;
      EXPECT_EQ(start, static_cast<int32_t>(range.first)) << format.name;
      EXPECT_EQ(end, static_cast<int32_t>(range.last)) << format.name;
      EXPECT_TRUE(
          std::equal(image.begin() + range.first, image.begin() + range.last + 1, back.begin() + range.first))
          << format.name;
    }
    ASSERT_TRUE(DoSaveToBinaryFile(dir.Path("r.bin"), image, range.first, range.last).ok());
    const std::string bytes = TempDir::Read(dir.Path("r.bin"));
    ASSERT_EQ(bytes.size(), range.last - range.first + 1);
    // char may be signed, in which case a byte such as 0xF8 would compare as negative without the
    // cast.
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), image.begin() + range.first,
                           [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; }));
  }
}

TEST(Writers, RangePastTheBufferIsCutAtItsEnd) {
  TempDir dir;
  const std::vector<uint8_t> image = Pattern(100);
  // 100 - 90 leaves 10 bytes. With `last` at 0xFFFFFFFF, a length taken as last - first + 1 before
  // cutting would be far too large.
  ASSERT_TRUE(DoSaveToBinaryFile(dir.Path("a.bin"), image, 90, 0xFFFFFFFF).ok());
  EXPECT_EQ(TempDir::Read(dir.Path("a.bin")).size(), 10u);
  // A range wholly past the buffer is no fault: the file is valid and holds just the end record.
  ASSERT_TRUE(SavBinaryToHexFileRT(dir.Path("a.hex"), image, 200, 300).ok());
  EXPECT_EQ(TempDir::Read(dir.Path("a.hex")), ":00000001FF\r\n");
}

TEST(Writers, FileThatCannotBeCreatedIsAFault) {
  TempDir dir;
  const std::vector<uint8_t> image(16);
  const std::string path = dir.Path("no/such/dir/x");
  EXPECT_EQ(DoSaveToBinaryFile(path, image, 0, 15).fault, WriteFault::CannotCreate);
  EXPECT_EQ(SavBinaryToHexFileRT(path, image, 0, 15).fault, WriteFault::CannotCreate);
  EXPECT_EQ(SaveBinaryToMotFileRT(path, image, 0, 15).fault, WriteFault::CannotCreate);
  EXPECT_EQ(WriteFaultText({WriteFault::CannotCreate, {}}), "无法创建文件");
}

TEST(Writers, FullDeviceIsAWriteFault) {
  const std::vector<uint8_t> image(256 * 1024);
  EXPECT_EQ(DoSaveToBinaryFile("/dev/full", image, 0, image.size() - 1).fault, WriteFault::WriteFailed);
  // So short a file fits in an output buffer, where the full device would first show on flushing
  // or closing; that failure has to be reported too.
  EXPECT_EQ(SavBinaryToHexFileRT("/dev/full", image, 0, 15).fault, WriteFault::WriteFailed);
}

}  // namespace
}  // namespace korvex
