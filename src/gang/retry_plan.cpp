#include "gang/retry_plan.h"

#include <algorithm>
#include <optional>

#include "common/number_text.h"

namespace korvex {

std::string PlanRetry(const std::vector<ProductionRecord>& gangRecords, const std::vector<std::string>& panel,
                      const SerialPlan& plan, RetryPlan& out) {
  if (gangRecords.empty()) return "no gang run in the records";
  std::vector<bool> succeeded(panel.size(), false);
  // Slot i was sent S + i x increment: every number recorded must give the same S.
  std::optional<uint64_t> start;
  for (const ProductionRecord& r : gangRecords) {
    const auto found = std::ranges::find(panel, r.slot);
    if (found == panel.end()) return "slot " + r.slot + " of the last gang run is not in the panel given";
    const size_t position = static_cast<size_t>(found - panel.begin());
    if (r.result == kRecordOk) succeeded[position] = true;
    if (r.serial_number.empty()) continue;
    if (!plan.on) return "the last gang run sent serial numbers, but serial numbers are off";
    const auto number = ParseInteger64(r.serial_number);
    if (!number) return "the record of slot " + r.slot + " has no readable serial number: " + r.serial_number;
    const uint64_t implied =
        static_cast<uint64_t>(*number) - static_cast<uint64_t>(position) * plan.increment;
    if (start && *start != implied)
      return "the serial numbers of the last gang run do not follow the panel given with increment " +
             std::to_string(plan.increment);
    start = implied;
  }
  if (plan.on) {
    if (!start) return "serial numbers are on, but the records of the last gang run carry none";
    SerialPlan run = plan;
    run.start = *start;
    for (size_t i = 0; i < panel.size(); ++i)
      out.serialNumbers.push_back(SerialNumberText(run, SerialNumberAt(run, i)));
    out.nextSerialNumber = SerialNumberText(run, SerialNumberAt(run, panel.size()));
  }
  for (size_t i = 0; i < panel.size(); ++i)
    if (!succeeded[i]) out.positions.push_back(i);
  return {};
}

}  // namespace korvex
