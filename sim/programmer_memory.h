#pragma once
// The programmer's own memory, filled by the download: the configuration the host sent and
// the main flash and data flash images the programmer later writes into chips on its own.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace korvex::sim {

class ProgrammerMemory {
 public:
  // The raw configuration frame (522 bytes, bytes 8..519 scrambled): descrambles and checks it,
  // and on success sizes both images from its parameter block, erased. 0, or the refusal code.
  uint8_t StoreConfiguration(const uint8_t* frame, uint16_t argument);
  // A download piece: 4096 bytes at the position the argument gives, main flash first and
  // the data flash behind it. 0, or the refusal code. `areaDone` is set when the piece was
  // the last one of its image.
  uint8_t StoreDownload(uint16_t argument, const uint8_t* data, bool& areaDone);

  bool Configured() const { return !configuration_.empty(); }
  // Bytes 8..263 of the frame, descrambled: tag, chip, parameters, checksums, texts, times.
  std::span<const uint8_t> Configuration() const { return configuration_; }
  std::span<const uint8_t> MainFlash() const { return main_; }
  std::span<const uint8_t> DataFlash() const { return dataFlash_; }

  // configuration.bin, main_flash.bin and data_flash.bin in `directory`. Empty, or the error.
  std::string WriteDump(const std::string& directory) const;

 private:
  std::vector<uint8_t> configuration_, main_, dataFlash_;
};

}  // namespace korvex::sim
