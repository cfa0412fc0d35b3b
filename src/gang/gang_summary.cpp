#include "gang/gang_summary.h"

#include "common/text_format.h"

#include <algorithm>
#include <array>

namespace korvex {

namespace {

constexpr size_t kColumns = 7;
constexpr std::array<const char*, kColumns> kHeadings = {"slot",   "port",     "device",       "chip",
                                                         "result", "duration", "serial number"};

std::string Seconds(int64_t ms) { return Format("%.1f s", static_cast<double>(ms) / 1000.0); }

// Columns are padded by characters: every text in them but the device name is ASCII, and
// the device names the programmer answers with are too.
size_t Width(const std::string& text) {
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string ResultWord(const SlotResult& r) {
  if (r.succeeded) return "ok";
  return r.started ? "FAILED" : "not run";
}

}  // namespace

PanelYield Yield(const std::vector<SlotResult>& results) {
  PanelYield yield;
  yield.total = results.size();
  yield.succeeded = static_cast<size_t>(std::ranges::count_if(results, &SlotResult::succeeded));
  return yield;
}

std::vector<std::string> SummaryLines(const std::vector<SlotResult>& results, int64_t wallMs,
                                      const std::string& nextSerialNumber) {
  std::vector<std::array<std::string, kColumns>> rows;
  rows.push_back({});
  std::ranges::copy(kHeadings, rows.back().begin());
  for (const SlotResult& r : results)
    rows.push_back({r.slot, r.port, r.device.empty() ? "-" : r.device, r.chip.empty() ? "-" : r.chip,
                    ResultWord(r), Seconds(r.durationMs), r.serialNumber.empty() ? "-" : r.serialNumber});
  std::array<size_t, kColumns> widths{};
  for (const auto& row : rows)
    for (size_t i = 0; i < kColumns; ++i) widths[i] = std::max(widths[i], Width(row[i]));

  std::vector<std::string> lines;
  for (const auto& row : rows) {
    std::string line;
    for (size_t i = 0; i < kColumns; ++i) {
      line += row[i];
      if (i + 1 < kColumns) line += std::string(widths[i] - Width(row[i]) + 2, ' ');
    }
    lines.push_back(line);
  }
  const PanelYield yield = Yield(results);
  char text[160];
  std::snprintf(
      text, sizeof text, "yield %zu/%zu (%.0f%%) in %s", yield.succeeded, yield.total,
      yield.total ? 100.0 * static_cast<double>(yield.succeeded) / static_cast<double>(yield.total) : 0.0,
      Seconds(wallMs).c_str());
  lines.push_back(text);
  if (!nextSerialNumber.empty()) lines.push_back("next serial number " + nextSerialNumber);
  for (const SlotResult& r : results)
    if (!r.succeeded) lines.push_back("failed: slot " + r.slot + " (" + r.port + "): " + r.why);
  return lines;
}

}  // namespace korvex
