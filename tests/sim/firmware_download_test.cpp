// The download into the programmer's memory: the configuration frame, then the pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "device_link/command_set.h"
#include "device_link/config_frame_constants.h"
#include "device_link/frame_checksum.h"
#include "host_bench.h"

namespace korvex {
namespace {

using simtest::FillPattern;
using simtest::HostBench;

// Result codes of an exchange: the first for a request that makes no sense, such as a wrong tag or
// a place outside the images, the second for contents whose sums or copy disagree.
constexpr int kInvalid = 5, kCheckFailed = 15;

// A configuration frame as the host builds it, far enough for the programmer's checks.
struct ConfigFrame {
  // Sent low byte first in bytes 1 and 2, and also the source of the scramble byte, so changing it
  // changes how the whole scrambled range looks on the wire.
  uint16_t argument = 0x1234;
  uint16_t flashKiB = 256;
  uint16_t dataFlashKiB = 32;
  // Runs after the sums and the copy are in place but before scrambling and the frame checksum.
  // The damaged frame therefore still arrives as a valid frame, and only the check of its contents
  // can refuse it.
  void (*spoil)(std::vector<uint8_t>&) = [](std::vector<uint8_t>&) {};

  std::vector<uint8_t> Build() const {
    std::vector<uint8_t> f(kConfigFrameLength, 0);
    f[0] = kConfigCommand;
    f[1] = static_cast<uint8_t>(argument);
    f[2] = static_cast<uint8_t>(argument >> 8);
    f[3] = kFamilyV850;
    f[kHeaderPayloadKind] = kPayloadConfig;
    std::copy(std::begin(kConfigTag), std::end(kConfigTag), f.begin() + kConfigTagAt);
    f[kConfigParameterBlockAt] = static_cast<uint8_t>(flashKiB);
    f[kConfigParameterBlockAt + 1] = static_cast<uint8_t>(flashKiB >> 8);
    f[kConfigParameterBlockAt + 6] = static_cast<uint8_t>(dataFlashKiB);
    f[kConfigParameterBlockAt + 7] = static_cast<uint8_t>(dataFlashKiB >> 8);
    f[kConfigProduct.at] = '?';
    const std::span<const uint8_t> bytes(f);
    // Order matters from here on. The special sum covers bytes 8 to 131, and the additive sum
    // below covers 8 to 133, which takes in the two bytes just written. The copy comes after both,
    // so that it holds them too.
    const uint16_t nec = sim::SpecialSum(bytes.subspan(8, 124));
    f[kConfigNecSumAt] = static_cast<uint8_t>(nec);
    f[kConfigNecSumAt + 1] = static_cast<uint8_t>(nec >> 8);
    const uint16_t binary = sim::AdditiveSum(bytes.subspan(8, 126));
    f[kConfigBinarySumAt] = static_cast<uint8_t>(binary);
    f[kConfigBinarySumAt + 1] = static_cast<uint8_t>(binary >> 8);
    std::copy_n(f.begin() + kConfigCopySource, kConfigCopyLength, f.begin() + kConfigCopyAt);
    spoil(f);
    const uint8_t scramble = ConfigScrambleByte(argument);
    // XOR with one byte undoes itself, so the receiver gets the plain bytes back by applying the
    // same value again.
    for (size_t i = kConfigScrambledFirst; i <= kConfigScrambledLast; ++i) f[i] ^= scramble;
    // Taken last, over the bytes as they are sent; any change after this point would make the
    // frame itself invalid.
    const uint16_t sum = FrameChecksum(f.data(), 0, kConfigChecksumAt - 1);
    f[kConfigChecksumAt] = static_cast<uint8_t>(sum);
    f[kConfigChecksumAt + 1] = static_cast<uint8_t>(sum >> 8);
    return f;
  }
};

int SendConfig(HostBench& host, const ConfigFrame& config) {
  return host.Exchange([&] {
    const std::vector<uint8_t> frame = config.Build();
    std::copy(frame.begin(), frame.end(), host.link.FrameBuffer().begin());
    host.link.SendFrame(static_cast<uint16_t>(frame.size()));
  });
}

int Download(HostBench& host, bool withDataFlash) {
  // Pieces are numbered in KiB and cover 4 KiB each, so 256 KiB take 64 exchanges with k from 0 to
  // 252. The first refusal ends the download and its code is returned.
  for (uint16_t k = 0; k < host.params.flashSize; k += 4)
    if (int r = host.Exchange([&] { host.commands.SendMainFlashDownloadBlock(k); }); r != 0) return r;
  if (withDataFlash)
    for (uint16_t k = 0; k < host.params.dataFlashExtent; k += 4)
      if (int r = host.Exchange([&] { host.commands.SendDataFlashDownloadPage(k); }); r != 0) return r;
  return 0;
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  // A file that cannot be opened yields an empty vector, so a missing dump shows up as a failed
  // comparison.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ScratchDir {
 public:
  ScratchDir() : path_(std::filesystem::temp_directory_path() / ("korvex-fw-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

TEST(FirmwareDownload, StoresBothImagesAndDumpsThemWhenEachIsComplete) {
  // Declared before the bench so that it is destroyed after it, and the directory outlasts the
  // firmware that writes there.
  ScratchDir dump;
  FirmwareOptions options;
  options.dumpDirectory = dump.Path();
  HostBench host(options);
  host.V850(256, 32);
  FillPattern(host.mainImage, 21);
  FillPattern(host.dataFlashImage, 22);
  ASSERT_EQ(SendConfig(host, ConfigFrame{}), 0);
  // The configuration alone already produces a dump of the full configured size, still erased; the
  // pieces fill it afterwards.
  EXPECT_EQ(ReadFile(dump.Path() / "main_flash.bin"), std::vector<uint8_t>(256 * 1024, 0xFF));
  ASSERT_EQ(Download(host, true), 0);

  // Only the configured part of the host's images is compared, as no piece beyond it is sent.
  const std::span<const uint8_t> main(host.mainImage.data(), 256 * 1024),
      flash(host.dataFlashImage.data(), 32 * 1024);
  EXPECT_TRUE(std::ranges::equal(host.firmware.Programmer().MainFlash(), main));
  EXPECT_TRUE(std::ranges::equal(host.firmware.Programmer().DataFlash(), flash));
  EXPECT_TRUE(std::ranges::equal(ReadFile(dump.Path() / "main_flash.bin"), main));
  EXPECT_TRUE(std::ranges::equal(ReadFile(dump.Path() / "data_flash.bin"), flash));
  const std::vector<uint8_t> config = ReadFile(dump.Path() / "configuration.bin");
  ASSERT_EQ(config.size(), kConfigCopyLength);
  EXPECT_TRUE(std::equal(std::begin(kConfigTag), std::end(kConfigTag), config.begin()))
      << "stored descrambled";
  EXPECT_EQ(host.firmware.DumpError(), "");
}

TEST(FirmwareDownload, M16CR32CMainFlashComesFromTheWindow) {
  HostBench host;
  host.R32C(768);
  FillPattern(host.mainImage, 23);
  ASSERT_EQ(SendConfig(host, ConfigFrame{.flashKiB = 768, .dataFlashKiB = 8}), 0);
  ASSERT_EQ(Download(host, false), 0);
  // The window starts at 256 KiB and is 768 KiB long, so it ends at 1 MiB in the host's image.
  EXPECT_TRUE(std::ranges::equal(host.firmware.Programmer().MainFlash(),
                                 std::span(host.mainImage).subspan(0x40000, 768 * 1024)));
  EXPECT_TRUE(sim::ChipMemory::IsBlank(host.firmware.Programmer().DataFlash()));
}

TEST(FirmwareDownload, RefusesABadConfigurationAndPiecesWithoutOne) {
  HostBench host;
  // No configuration has been sent yet, so even the first piece has no image to go to.
  EXPECT_EQ(host.Exchange([&] { host.commands.SendMainFlashDownloadBlock(0); }), kInvalid);

  struct Case {
    const char* what;
    ConfigFrame config;
    int result;
  };
  const Case cases[] = {
      {"good, scramble fallback", {.argument = static_cast<uint16_t>(0x5A00 | 0x5A)}, 0},
      {"good", {.argument = 0x0102}, 0},
      {"tag", {.spoil = [](std::vector<uint8_t>& f) { f[kConfigTagAt] ^= 1; }}, kInvalid},
      {"copy differs", {.spoil = [](std::vector<uint8_t>& f) { f[kConfigCopyAt + 200] ^= 1; }}, kCheckFailed},
      {"special sum",
       {.spoil =
            [](std::vector<uint8_t>& f) {
              // The same bit is flipped in the sum and in its place in the copy, so the two still
              // agree and the refusal has to come from the sums.
              f[kConfigNecSumAt] ^= 1;
              f[kConfigCopyAt + 124] ^= 1;
            }},
       kCheckFailed},
      {"additive sum",
       {.spoil =
            [](std::vector<uint8_t>& f) {
              // The copy starts from byte 8 of the frame, so byte 100 lies at 100 - 8 = 92 in it
              // and has to be changed there as well.
              f[100] ^= 1;
              f[kConfigCopyAt + 92] ^= 1;
            }},
       kCheckFailed},
      {"main flash larger than the image", {.flashKiB = 4100}, kInvalid},
  };
  for (const Case& c : cases) EXPECT_EQ(SendConfig(host, c.config), c.result) << c.what;
}

TEST(FirmwareDownload, PiecesMustLieInsideTheConfiguredImages) {
  HostBench host;
  ASSERT_EQ(SendConfig(host, ConfigFrame{.flashKiB = 256, .dataFlashKiB = 32}), 0);
  auto piece = [&](uint16_t argument) {
    return host.Exchange([&] {
      host.params.flashSize = 0;  // the argument goes out as it is
      host.commands.SendDataFlashDownloadPage(argument);
    });
  };
  // Data flash pieces are numbered on from the main flash. 252 is the last piece of the 256 KiB
  // main image, 256 + 28 = 284 the last of the 32 KiB data flash, and 288 is the first one past
  // both.
  EXPECT_EQ(piece(252), 0);
  EXPECT_EQ(piece(256 + 28), 0);
  EXPECT_EQ(piece(256 + 32), kInvalid);
  EXPECT_EQ(piece(0x1000), kInvalid) << "another memory area";
}

}  // namespace
}  // namespace korvex
