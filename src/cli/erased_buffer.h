#pragma once
// A buffer of erased (0xFF) bytes for a whole image, mapped in huge pages where the system
// offers them: touching 4 MiB page by page costs more than parsing a 2 MiB image's HEX file.
#include <cstddef>
#include <cstdint>
#include <span>

namespace korvex::cli {

class ErasedBuffer {
 public:
  explicit ErasedBuffer(size_t size);
  ~ErasedBuffer();
  ErasedBuffer(const ErasedBuffer&) = delete;
  ErasedBuffer& operator=(const ErasedBuffer&) = delete;

  // Empty when the memory could not be had.
  std::span<uint8_t> Bytes() const { return {bytes_, size_}; }

 private:
  void* mapping_ = nullptr;
  size_t mappingSize_ = 0;
  uint8_t* bytes_ = nullptr;
  size_t size_ = 0;
};

}  // namespace korvex::cli
