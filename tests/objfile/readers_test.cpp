/*
 * Tests the readers that turn Intel HEX, S-record and raw binary files into bytes in a caller's
 * buffer. A test writes a small file into a temporary directory, hands its path and the span of a
 * GuardedImage to a reader, then compares stored bytes, counts and the reported address range.
 * Data that falls outside the buffer is counted as skipped and is no failure, whereas a malformed
 * file gives a ReadFault with the line it was found on. The fault tables run through one fixture,
 * whose Read also checks that a fault leaves the caller's range alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "fakes/temp_dir.h"
#include "objfile/objfile.h"

namespace korvex {
namespace {

using testing::TempDir;

// A destination with guard bytes on both sides, so that a write outside it shows.
class GuardedImage {
 public:
  static constexpr size_t kGuard = 64;
  // The vector holds guard, image, guard, so an 8-byte image takes 64 + 8 + 64 = 136 bytes. It is
  // filled whole first and the guards are written over that, which leaves `fill` in the middle
  // part only.
  explicit GuardedImage(size_t size, uint8_t fill = 0xFF) : bytes_(size + 2 * kGuard, fill), size_(size) {
    std::fill_n(bytes_.begin(), kGuard, kGuardByte);
    std::fill_n(bytes_.end() - kGuard, kGuard, kGuardByte);
  }
  // Readers see the middle part alone. The span points into bytes_, which is never resized, so it
  // stays valid as long as the image lives.
  std::span<uint8_t> Span() { return {bytes_.data() + kGuard, size_}; }
  uint8_t operator[](size_t offset) const { return bytes_[kGuard + offset]; }
  bool GuardsIntact() const {
    return std::all_of(bytes_.begin(), bytes_.begin() + kGuard, [](uint8_t b) { return b == kGuardByte; }) &&
           std::all_of(bytes_.end() - kGuard, bytes_.end(), [](uint8_t b) { return b == kGuardByte; });
  }
  // Offsets count from the image's first byte, not the vector's. There is no bounds check: offset
  // + count must stay within the size, or guard bytes end up in the text.
  std::string Text(size_t offset, size_t count) const {
    return std::string(bytes_.begin() + kGuard + offset, bytes_.begin() + kGuard + offset + count);
  }
  // With the fill value as argument this gives the number of bytes a reader changed, provided the
  // test data holds no byte equal to the fill. The guards are left out of the count.
  size_t CountNot(uint8_t value) const {
    return std::count_if(bytes_.begin() + kGuard, bytes_.end() - kGuard,
                         [&](uint8_t b) { return b != value; });
  }

 private:
  static constexpr uint8_t kGuardByte = 0xA5;
  std::vector<uint8_t> bytes_;
  size_t size_;
};

// Both ends start at 0x5A5A, which no test here expects from a successful read, so a range that
// was never assigned can be told from one that was.
struct Range {
  int32_t start = 0x5A5A;
  int32_t end = 0x5A5A;
};

TEST(IntelHexReader, StoresDataAtLinearAndSegmentAddresses) {
  TempDir dir;
  // Segment 0: a record at 0xFFF8 wraps to the segment's start. Then linear 0x0001: a record at
  // 0xFFFC runs on into 0x20000. Start address records are ignored; lower-case digits, CR LF,
  // blank lines and whatever follows the end record are fine.
  const std::string file = dir.Write("a.hex",
                                     ":020000020000FC\r\n"
                                     ":10FFF800101112131415161718191a1b1c1d1e1f81\r\n"
                                     "\r\n"
                                     ":0400000300001234B3\r\n"
                                     ":020000040001F9\n"
                                     ":08FFFC006162636465666768D9\n"
                                     ":0400000500001234B1\n"
                                     ":00000001FF\n"
                                     "anything after the end\n");
  GuardedImage image(0x30000);
  Range r;
  const ReadResult result = DoOpenFile_HEX_Routine(file, image.Span(), r.start, r.end);
  ASSERT_TRUE(result.ok()) << ReadFaultText(result);
  EXPECT_EQ(image[0xFFF8], 0x10);
  EXPECT_EQ(image[0xFFFF], 0x17);
  // The 16-byte record at 0xFFF8 puts 0x10 to 0x17 in the last 8 bytes of the segment, and its
  // ninth byte, 0x18, goes to offset 0 instead of 0x10000.
  EXPECT_EQ(image[0x0000], 0x18);
  EXPECT_EQ(image[0x0007], 0x1F);
  EXPECT_EQ(image[0x10000], 0xFF) << "segment addresses must not run into the next segment";
  EXPECT_EQ(image.Text(0x1FFFC, 8), "abcdefgh");
  // 16 bytes from the segment record and 8 from the linear one; a stray write anywhere else in the
  // image would raise this count above bytesStored.
  EXPECT_EQ(image.CountNot(0xFF), 24u);
  EXPECT_EQ(result.bytesStored, 24u);
  EXPECT_EQ(result.bytesSkipped, 0u);
  // The range runs from the lowest to the highest address stored, both included: the wrapped bytes
  // pull the start down to 0, and the last of 8 bytes from 0x1FFFC is 0x20003.
  EXPECT_EQ(r.start, 0);
  EXPECT_EQ(r.end, 0x20003);
}

TEST(IntelHexReader, BaseMapsAddressesAndSkipsWhatFallsOutside) {
  TempDir dir;
  // 0xFFF40000 "HELLO" lies inside a 1 MiB image based at 0xFFF00000; 0x00010000.. wraps to
  // offset 0x110000 and is skipped, as is 0x00000100.. (offset 0x100100).
  const std::string file = dir.Write("b.hex",
                                     ":02000004FFF407\n"
                                     ":0500000048454C4C4F87\n"
                                     ":020000040001F9\n"
                                     ":08FFFC006162636465666768D9\n"
                                     ":020000040000FA\n"
                                     ":03010000010203F6\n"
                                     ":00000001FF\n");
  GuardedImage image(0x100000);
  Range r;
  const ReadResult result = DoOpenFile_HEX32_Routine(file, 0xFFF00000, image.Span(), r.start, r.end);
  ASSERT_TRUE(result.ok()) << ReadFaultText(result);
  EXPECT_EQ(image.Text(0x40000, 5), "HELLO");
  EXPECT_EQ(image.CountNot(0xFF), 5u);
  // Skipped are the 8-byte record and the 3-byte one. The reader still succeeds, so a caller who
  // needs the whole file must look at bytesSkipped as well as ok().
  EXPECT_EQ(result.bytesSkipped, 11u);
  EXPECT_TRUE(image.GuardsIntact());
  // The range is in file addresses, not image offsets, and covers stored bytes only. Addresses
  // from 0x80000000 up come out negative in an int32_t, hence the casts.
  EXPECT_EQ(static_cast<uint32_t>(r.start), 0xFFF40000u);
  EXPECT_EQ(static_cast<uint32_t>(r.end), 0xFFF40004u);
}

TEST(SRecordReader, StoresS1S2S3DataWithOrWithoutBase) {
  TempDir dir;
  // The count byte covers address, data and checksum: S107 is 2 + 4 + 1, S206 is 3 + 2 + 1 and
  // S309 is 4 + 4 + 1. The S5 record's 3 counts the data records and leaves out the S0 header.
  const std::string file = dir.Write("a.s19",
                                     "S00600004844521B\r\n"
                                     "S107001041424344DE\r\n"
                                     "s206060010454658\r\n"
                                     "S309FFF400004748494AE1\r\n"
                                     "S5030003F9\r\n"
                                     "S9030000FC\r\n");
  {
    GuardedImage image(0x100000);
    Range r;
    const ReadResult result = DoOpenFile_S19_Routine(file, image.Span(), r.start, r.end);
    ASSERT_TRUE(result.ok()) << ReadFaultText(result);
    EXPECT_EQ(image.Text(0x10, 4), "ABCD");
    EXPECT_EQ(image.Text(0x60010, 2), "EF");
    // Without a base the address is the offset, so the four bytes at 0xFFF40000 lie far beyond
    // this 1 MiB image.
    EXPECT_EQ(result.bytesSkipped, 4u);
    EXPECT_EQ(r.start, 0x10);
    EXPECT_EQ(r.end, 0x60011);
  }
  {
    GuardedImage image(0x4000);
    Range r;
    const ReadResult result = DoOpenFile_SXx_Routine(file, 0x60000, image.Span(), r.start, r.end);
    ASSERT_TRUE(result.ok()) << ReadFaultText(result);
    EXPECT_EQ(image.Text(0x10, 2), "EF");
    EXPECT_EQ(image.CountNot(0xFF), 2u);
    // Address 0x10 lies below the base: 0x10 - 0x60000 wraps to 0xFFFA0010 and is outside, as is
    // the S3 record. That makes 4 + 4 bytes.
    EXPECT_EQ(result.bytesSkipped, 8u);
    EXPECT_TRUE(image.GuardsIntact());
    EXPECT_EQ(r.start, 0x60010);
    EXPECT_EQ(r.end, 0x60011);
  }
}

TEST(SRecordReader, AddressesWrapAtTheTopOfTheAddressSpace) {
  TempDir dir;
  const std::string file = dir.Write("w.mot", "S309FFFFFFFE7778797A19\nS70500000000FA\n");
  GuardedImage image(0x100000);
  Range r;
  const ReadResult result = DoOpenFile_SXx_Routine(file, 0xFFF00000, image.Span(), r.start, r.end);
  ASSERT_TRUE(result.ok()) << ReadFaultText(result);
  // 0xFFFFFFFE - 0xFFF00000 is 0xFFFFE, so "wx" fills the last two bytes of the image. The next
  // address wraps to 0, and "yz" must not follow into the guard.
  EXPECT_EQ(image.Text(0xFFFFE, 2), "wx");
  EXPECT_EQ(result.bytesSkipped, 2u);  // 0x00000000.. is offset 0x100000, outside
  EXPECT_TRUE(image.GuardsIntact());
}

// `name` serves as the file name and labels a failed check. `line` counts from 1; 0 means that the
// fault belongs to no line.
struct FaultCase {
  const char* name;
  const char* text;
  ReadFault fault;
  uint32_t line;
};

class ReaderFaults : public ::testing::Test {
 protected:
  // Reads `text` through the HEX or S-record reader; a fault leaves the range as it was.
  ReadResult Read(const FaultCase& c, bool srecord) {
    const std::string file = dir_.Write(c.name, std::string(c.text));
    Range r;
    const ReadResult result = srecord ? DoOpenFile_S19_Routine(file, image_.Span(), r.start, r.end)
                                      : DoOpenFile_HEX_Routine(file, image_.Span(), r.start, r.end);
    if (!result.ok()) {
      EXPECT_EQ(r.start, 0x5A5A) << c.name;
      EXPECT_EQ(r.end, 0x5A5A) << c.name;
    }
    return result;
  }
  TempDir dir_;
  // gtest builds a new fixture for each test, but the cases of one table share this image, so
  // bytes stored by an earlier case are still there in a later one.
  GuardedImage image_{0x10000};
};

TEST_F(ReaderFaults, IntelHexNamesTheFaultAndItsLine) {
  const FaultCase cases[] = {
      {"empty", "", ReadFault::EmptyFile, 0},
      {"no end", ":0500000048454C4C4F87\n", ReadFault::MissingEndRecord, 1},
      {"cut record", ":0500000048454C4C4F87\r\n:10FFF80010111213\r\n", ReadFault::BadRecordLength, 2},
      {"bad checksum", ":0500000048454C4C4F88\n:00000001FF\n", ReadFault::BadChecksum, 1},
      {"bad digit", "\n:0500000048454G4C4F87\n:00000001FF\n", ReadFault::BadDigit, 2},
      {"odd digits", ":0500000048454C4C4F870\n", ReadFault::BadRecordLength, 1},
      {"no colon", ":0500000048454C4C4F87\n0500000048454C4C4F87\n", ReadFault::BadRecordStart, 2},
      {"leading blank", " :00000001FF\n", ReadFault::BadRecordStart, 1},
      {"unknown type", ":00000006FA\n", ReadFault::UnknownRecordType, 1},
      {"short segment", ":0100000212EB\n", ReadFault::BadRecordLength, 1},
      {"only a colon", ":\n", ReadFault::BadRecordLength, 1},
      {"s-record", "S9030000FC\n", ReadFault::BadRecordStart, 1},
  };
  for (const FaultCase& c : cases) {
    const ReadResult result = Read(c, false);
    EXPECT_EQ(result.fault, c.fault) << c.name;
    EXPECT_EQ(result.line, c.line) << c.name;
  }
}

TEST_F(ReaderFaults, SRecordsNameTheFaultAndItsLine) {
  // Here count, address, data and checksum add up to 0xFF in the low byte, as 03 + 02 + FA does in
  // "count too high", so the count itself is what fails. A count record may stand in for the end
  // record only as the last one: "data after count" reports the end as missing. In "count below
  // address" 2 bytes cannot hold a 2-byte address and a checksum.
  const FaultCase cases[] = {
      {"empty", "", ReadFault::EmptyFile, 0},
      {"blank lines only", "\r\n\r\n", ReadFault::MissingEndRecord, 2},
      {"no end or count", "S00600004844521B\nS107001041424344DE\n", ReadFault::MissingEndRecord, 2},
      {"data after count", "S107001041424344DE\nS5030001FB\nS107001041424344DE\n",
       ReadFault::MissingEndRecord, 3},
      {"count too high", "S107001041424344DE\nS5030002FA\nS9030000FC\n", ReadFault::BadRecordCount, 2},
      {"s6 count", "S107001041424344DE\nS604000003F8\n", ReadFault::BadRecordCount, 2},
      {"bad checksum", "S107001041424344DF\nS9030000FC\n", ReadFault::BadChecksum, 1},
      {"bad digit", "S10700104142434?DE\n", ReadFault::BadDigit, 1},
      {"cut record", "S107001041424344\n", ReadFault::BadRecordLength, 1},
      {"count below address", "S1020000FD\n", ReadFault::BadRecordLength, 1},
      {"reserved s4", "S4030000FC\n", ReadFault::UnknownRecordType, 1},
      {"no type", "S\n", ReadFault::UnknownRecordType, 1},
      {"intel line", ":00000001FF\n", ReadFault::BadRecordStart, 1},
  };
  for (const FaultCase& c : cases) {
    const ReadResult result = Read(c, true);
    EXPECT_EQ(result.fault, c.fault) << c.name;
    EXPECT_EQ(result.line, c.line) << c.name;
  }
}

TEST_F(ReaderFaults, SRecordFileMayEndAfterItsCountRecord) {
  const FaultCase ok = {"count last", "S00600004844521B\nS107001041424344DE\nS5030001FB\n", ReadFault::None,
                        0};
  EXPECT_TRUE(Read(ok, true).ok());
  EXPECT_EQ(image_.Text(0x10, 4), "ABCD");
}

TEST_F(ReaderFaults, BytesBeforeTheFaultStayStored) {
  const FaultCase c = {"late fault", ":0500000048454C4C4F87\n:0500000048454C4C4F88\n", ReadFault::BadChecksum,
                       2};
  // The second record has the same address and data, so the image could not show whether it was
  // stored. bytesStored does: 5, not 10. After a fault the image may therefore be partly
  // overwritten although the range is untouched.
  const ReadResult result = Read(c, false);
  EXPECT_EQ(result.fault, ReadFault::BadChecksum);
  EXPECT_EQ(result.bytesStored, 5u);
  EXPECT_EQ(image_.Text(0, 5), "HELLO");
}

TEST(TextReaders, LineLongerThanTheReadBufferIsAFault) {
  TempDir dir;
  // The longest Intel HEX record has 255 data bytes, which makes 521 characters with the colon, so
  // a line of 70001 can be refused without parsing it.
  const std::string file = dir.Write("long.hex", ":" + std::string(70000, '0') + "\n");
  GuardedImage image(16);
  Range r;
  const ReadResult result = DoOpenFile_HEX_Routine(file, image.Span(), r.start, r.end);
  EXPECT_EQ(result.fault, ReadFault::LineTooLong);
  EXPECT_EQ(result.line, 1u);
}

TEST(TextReaders, LastLineWithoutLineEndIsRead) {
  TempDir dir;
  GuardedImage image(16);
  Range r;
  EXPECT_TRUE(DoOpenFile_HEX_Routine(dir.Write("a.hex", ":00000001FF"), image.Span(), r.start, r.end).ok());
  EXPECT_EQ(r.start, 0);
  EXPECT_EQ(r.end, -1) << "no data: an empty range";
  EXPECT_TRUE(DoOpenFile_S19_Routine(dir.Write("a.s19", "S9030000FC"), image.Span(), r.start, r.end).ok());
}

TEST(BinaryReader, StoresTheFileFromOffsetZero) {
  TempDir dir;
  GuardedImage image(8);
  int32_t end = 0x5A5A;
  ReadResult result =
      DoOpenFile_BIN_Routine(dir.Write("a.bin", std::vector<uint8_t>{1, 2, 0, 4}), image.Span(), end);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(end, 3);
  EXPECT_EQ(image[2], 0);
  EXPECT_EQ(image[4], 0xFF);

  // 11 bytes into an 8-byte image: the first 8 are stored, the other 3 counted as skipped, and the
  // read still succeeds.
  result = DoOpenFile_BIN_Routine(dir.Write("big.bin", std::string(11, 'x')), image.Span(), end);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(end, 7);
  EXPECT_EQ(result.bytesStored, 8u);
  EXPECT_EQ(result.bytesSkipped, 3u);
  EXPECT_TRUE(image.GuardsIntact());
}

TEST(Readers, FileThatCannotBeReadIsAFault) {
  TempDir dir;
  GuardedImage image(8);
  int32_t start = 7, end = 7;
  // Linux lets a directory be opened for reading and fails only the read itself, which is how the
  // second path gets past CannotOpen.
  const struct {
    std::string path;
    ReadFault fault;
  } cases[] = {
      {dir.Path("missing.hex"), ReadFault::CannotOpen},
      {dir.Path(""), ReadFault::ReadFailed},  // the directory itself
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DoOpenFile_BIN_Routine(c.path, image.Span(), end).fault, c.fault) << c.path;
    EXPECT_EQ(DoOpenFile_HEX_Routine(c.path, image.Span(), start, end).fault, c.fault) << c.path;
    EXPECT_EQ(DoOpenFile_SXx_Routine(c.path, 0, image.Span(), start, end).fault, c.fault) << c.path;
  }
  EXPECT_EQ(DoOpenFile_BIN_Routine(dir.Write("empty.bin", ""), image.Span(), end).fault,
            ReadFault::EmptyFile);
  // No failed read above may have assigned `end`, the empty file included.
  EXPECT_EQ(end, 7);
  EXPECT_EQ(image.CountNot(0xFF), 0u);
}

TEST(ReadFaultText, NamesTheLine) {
  ReadResult result;
  EXPECT_EQ(ReadFaultText(result), "");
  result.fault = ReadFault::BadChecksum;
  result.line = 12;
  EXPECT_EQ(ReadFaultText(result), "第12行校验和错误");
  // `line` is still 12 here, but a fault that concerns the whole file leaves the number out of its
  // text.
  result.fault = ReadFault::CannotOpen;
  EXPECT_EQ(ReadFaultText(result), "无法打开文件");
}

}  // namespace
}  // namespace korvex
