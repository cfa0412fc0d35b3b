#include "cli/erased_buffer.h"

#include <sys/mman.h>

#include <cstring>

namespace korvex::cli {

namespace {

constexpr size_t kHugePage = 2 * 1024 * 1024;

}  // namespace

ErasedBuffer::ErasedBuffer(size_t size) {
  // One huge page more, to start on a huge page boundary.
  mappingSize_ = size + kHugePage;
  mapping_ = mmap(nullptr, mappingSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping_ == MAP_FAILED) {
    mapping_ = nullptr;
    return;
  }
  const auto start = (reinterpret_cast<uintptr_t>(mapping_) + kHugePage - 1) & ~uintptr_t{kHugePage - 1};
  bytes_ = reinterpret_cast<uint8_t*>(start);
  size_ = size;
  madvise(bytes_, size_, MADV_HUGEPAGE);  // a hint: without it the pages are small
  std::memset(bytes_, 0xFF, size_);
}

ErasedBuffer::~ErasedBuffer() {
  if (mapping_) munmap(mapping_, mappingSize_);
}

}  // namespace korvex::cli
