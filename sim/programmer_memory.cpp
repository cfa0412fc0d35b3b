/*
 * Checks a scrambled configuration frame and sizes two erased images from it; download pieces then
 * fill the images, and WriteDump puts all three buffers on disk. A configuration has to be
 * accepted first, as pieces are refused until then. Accepting another one wipes both images, while
 * a refused one leaves everything as it was.
 */
#include "sim/programmer_memory.h"

#include <algorithm>
#include <array>

#include "common/atomic_file.h"
#include "common/byte_order.h"
#include "device_link/config_frame_constants.h"
#include "sim/chip_memory.h"
#include "sim/chip_sums.h"
#include "sim/firmware_results.h"

namespace korvex::sim {
namespace {

constexpr size_t kPieceBytes = 4096;
constexpr uint16_t kPositionMask = 0x0FFF;  // the upper four bits carry the memory area

}  // namespace

uint8_t ProgrammerMemory::StoreConfiguration(const uint8_t* frame, uint16_t argument) {
  std::array<uint8_t, kConfigFrameLength> plain;
  std::copy_n(frame, plain.size(), plain.begin());
  const uint8_t scramble = ConfigScrambleByte(argument);
  // XOR with the same byte undoes itself. It works on the copy, so the caller's frame stays
  // scrambled.
  for (size_t i = kConfigScrambledFirst; i <= kConfigScrambledLast; ++i) plain[i] ^= scramble;

  if (!std::equal(std::begin(kConfigTag), std::end(kConfigTag), plain.begin() + kConfigTagAt))
    return kResultInvalidData;
  const auto copyFrom = plain.begin() + kConfigCopySource;
  if (!std::equal(copyFrom, copyFrom + kConfigCopyLength, plain.begin() + kConfigCopyAt))
    return kResultCheckFailed;
  const std::span<const uint8_t> bytes(plain);
  const uint16_t nec =
      SpecialSum(bytes.subspan(kConfigNecSumFirst, kConfigNecSumLast - kConfigNecSumFirst + 1));
  const uint16_t binary =
      AdditiveSum(bytes.subspan(kConfigBinarySumFirst, kConfigBinarySumLast - kConfigBinarySumFirst + 1));
  if (Get16(plain.data(), kConfigNecSumAt) != nec || Get16(plain.data(), kConfigBinarySumAt) != binary)
    return kResultCheckFailed;

  const uint16_t flashKiB = Get16(plain.data(), kConfigParameterBlockAt);
  const uint16_t dataFlashKiB = Get16(plain.data(), kConfigParameterBlockAt + 6);
  if (flashKiB > kMaxFlashKiB || dataFlashKiB > kMaxDataFlashKiB) return kResultInvalidData;

  // Nothing is stored before this point, which is why a refusal keeps the earlier configuration
  // and images.
  configuration_.assign(copyFrom, copyFrom + kConfigCopyLength);
  main_.assign(size_t{flashKiB} * 1024, kErased);
  dataFlash_.assign(size_t{dataFlashKiB} * 1024, kErased);
  return 0;
}

uint8_t ProgrammerMemory::StoreDownload(uint16_t argument, const uint8_t* data, bool& areaDone) {
  areaDone = false;
  if (!Configured() || (argument & ~kPositionMask) != 0) return kResultInvalidData;
  // With 64 KiB of main flash, argument 63 lands in its last KiB and argument 64 at offset 0 of
  // the data flash.
  const size_t position = size_t{argument} * 1024;  // KiB from the start of the main flash
  std::vector<uint8_t>& image = position < main_.size() ? main_ : dataFlash_;
  const size_t offset = position < main_.size() ? position : position - main_.size();
  if (offset >= image.size()) return kResultInvalidData;
  // The last piece may reach past the image: with 2 KiB of data flash only 2048 of the 4096 bytes
  // are kept.
  const size_t n = std::min(kPieceBytes, image.size() - offset);
  std::copy_n(data, n, image.begin() + static_cast<std::ptrdiff_t>(offset));
  areaDone = offset + n == image.size();
  return 0;
}

// Stops at the first file that fails; those before it stay written.
std::string ProgrammerMemory::WriteDump(const std::string& directory) const {
  const std::pair<const char*, std::span<const uint8_t>> files[] = {
      {"configuration.bin", configuration_}, {"main_flash.bin", main_}, {"data_flash.bin", dataFlash_}};
  for (const auto& [name, bytes] : files) {
    const std::string path = directory + "/" + name;
    if (const AtomicFileResult written = WriteFileAtomically(path, bytes); !written.ok())
      return "cannot write " + path + ": " + written.Reason();
  }
  return {};
}

}  // namespace korvex::sim
