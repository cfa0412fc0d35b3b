#include "cli/operation_progress.h"

#include <cstdio>

namespace korvex::cli {

namespace {

constexpr int kBarWidth = 30;

}  // namespace

std::string ProgressText(const OperationProgress& progress) {
  const int filled = progress.percent * kBarWidth / 100;
  std::string text = "[" + std::string(filled, '#') + std::string(kBarWidth - filled, '.') + "] " +
                     std::to_string(progress.percent) + "%";
  if (progress.transfer) {
    char bytes[96];
    std::snprintf(bytes, sizeof bytes, "  %u/%u bytes  %.1f KiB/s", progress.bytesDone, progress.bytesTotal,
                  progress.kibPerSecond);
    text += bytes;
  }
  return text;
}

}  // namespace korvex::cli
