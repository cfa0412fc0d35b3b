// The readers and writers against srec_cat, a separate implementation of the same formats:
// files srec_cat writes must read into exactly the bytes srec_cat converts them to, and files
// our writers produce must read back in srec_cat without a warning into the same bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fakes/temp_dir.h"
#include "objfile/objfile.h"

namespace korvex {
namespace {

using testing::TempDir;

std::vector<uint8_t> Pattern(size_t size, unsigned seed) {
  std::vector<uint8_t> bytes(size);
  uint32_t x = seed * 2654435761u + 1;
  for (auto& b : bytes) {
    x = x * 1103515245u + 12345u;
    b = static_cast<uint8_t>(x >> 16);
  }
  return bytes;
}

class SrecCatPeer : public ::testing::Test {
 protected:
  // Runs srec_cat with `arguments`; unless `warnings` are allowed its diagnostics must be empty.
  void SrecCat(const std::string& arguments, bool warnings = false) {
    const std::string errors = dir_.Path("stderr.txt");
    const std::string command = "srec_cat " + arguments + " 2>" + errors;
    ASSERT_EQ(std::system(command.c_str()), 0) << command << "\n" << TempDir::Read(errors);
    if (!warnings) {
      EXPECT_EQ(TempDir::Read(errors), "") << command;
    }
  }

  // Two pieces of data with a hole between them, as srec_cat sees them: `first` at `a`,
  // `second` at `b` (both addresses, given as srec_cat numbers).
  std::string Sources(const std::string& a, const std::string& b) {
    const std::string p = dir_.Write("p.bin", Pattern(0x1234, 1));
    const std::string q = dir_.Write("q.bin", Pattern(0x10021, 2));
    return p + " -binary -offset " + a + " " + q + " -binary -offset " + b;
  }

  TempDir dir_;
};

struct PeerCase {
  const char* name;
  const char* first;   // address of the first piece
  const char* second;  // address of the second piece
  const char* format;  // srec_cat output options
  bool srecord;
  uint32_t base;
  uint32_t imageSize;
};

TEST_F(SrecCatPeer, FilesItWritesReadIntoTheBytesItConvertsThemTo) {
  const PeerCase cases[] = {
      {"hex linear 16", "0x100", "0x1FFF0", "-intel -obs=16", false, 0, 0x40000},
      {"hex linear 32 CRLF", "0", "0x2FFF8", "-intel -obs=32 -crlf", false, 0, 0x50000},
      {"hex linear 255", "0x7", "0x10001", "-intel -obs=255", false, 0, 0x40000},
      {"hex segment 20", "0x100", "0x1FFF0", "-intel -address-length=3 -obs=20", false, 0, 0x40000},
      {"hex segment 7", "0xFFFF", "0x3FFF0", "-intel -address-length=3 -obs=7", false, 0, 0x60000},
      {"hex with base", "0xFFF40000", "0xFFFE0000", "-intel -obs=16", false, 0xFFF00000, 0x100000},
      {"s1", "0x10", "0x2000", "-motorola -address-length=2 -obs=30", true, 0, 0x20000},
      {"s2", "0x60000", "0x62000", "-motorola -address-length=3 -obs=16", true, 0x60000, 0x20000},
      {"s2 end record", "0x100", "0x1FFF0", "-motorola -address-length=3 -execution-start-address=0x100",
       true, 0, 0x40000},
      {"s3 with base", "0xFFF40000", "0xFFFE0000", "-motorola -address-length=4 -obs=64", true, 0xFFF00000,
       0x100000},
      {"s3 crlf", "0x0", "0x30000", "-motorola -address-length=4 -crlf -obs=250", true, 0, 0x40100},
  };
  for (const PeerCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = dir_.Path(c.srecord ? "peer.s19" : "peer.hex");
    const char* input = c.srecord ? "-motorola" : "-intel";
    SrecCat(Sources(c.first, c.second) + " -o " + file + " " + c.format);
    // srec_cat's own reading of the file, shifted by the base and filled like our image.
    const std::string expected = dir_.Path("expected.bin");
    char window[96];
    std::snprintf(window, sizeof window, " -offset -0x%X -crop 0 0x%X -fill 0xFF 0 0x%X", c.base, c.imageSize,
                  c.imageSize);
    // srec_cat warns about its own S-record files that end without an end record.
    SrecCat(file + " " + input + window + " -o " + expected + " -binary", c.srecord);

    std::vector<uint8_t> image(c.imageSize, 0xFF);
    int32_t start = 0, end = 0;
    const ReadResult result = c.srecord ? DoOpenFile_SXx_Routine(file, c.base, image, start, end)
                                        : DoOpenFile_HEX32_Routine(file, c.base, image, start, end);
    ASSERT_TRUE(result.ok()) << ReadFaultText(result);
    EXPECT_EQ(result.bytesSkipped, 0u);
    const std::string want = TempDir::Read(expected);
    ASSERT_EQ(want.size(), image.size());
    EXPECT_TRUE(std::equal(image.begin(), image.end(), want.begin(),
                           [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); }));
    EXPECT_EQ(static_cast<uint32_t>(start), std::strtoul(c.first, nullptr, 0));
    EXPECT_EQ(static_cast<uint32_t>(end), std::strtoul(c.second, nullptr, 0) + 0x10020);
  }
}

TEST_F(SrecCatPeer, FilesWeWriteReadBackInItIntoTheSameBytes) {
  const std::vector<uint8_t> image = Pattern(0x1000010, 3);
  const struct {
    uint32_t first, last;
  } ranges[] = {{0, 0x3FFFF}, {0x5, 0xFFFF}, {0xFFF3, 0x2000C}, {0xFFFF00, 0x100000F}};
  for (const auto& range : ranges) {
    SCOPED_TRACE(range.last);
    const size_t length = range.last - range.first + 1;
    char shift[32];
    std::snprintf(shift, sizeof shift, " -offset -0x%X", range.first);
    const struct {
      const char* name;
      WriteResult (*write)(const std::string&, std::span<const uint8_t>, uint32_t, uint32_t, uint32_t);
      const char* format;
    } writers[] = {
        {"ours.hex", &SavBinaryToHexFileRT, " -intel"},
        {"ours.s19", &SaveBinaryToMotFileRT, " -motorola"},
    };
    for (const auto& w : writers) {
      const std::string file = dir_.Path(w.name);
      ASSERT_TRUE(w.write(file, image, range.first, range.last, 0).ok());
      const std::string back = dir_.Path("back.bin");
      SrecCat(file + w.format + shift + " -o " + back + " -binary");
      const std::string bytes = TempDir::Read(back);
      ASSERT_EQ(bytes.size(), length) << w.name;
      EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), image.begin() + range.first, [](char a, uint8_t b) {
        return static_cast<uint8_t>(a) == b;
      })) << w.name;
    }
  }
}

}  // namespace
}  // namespace korvex
