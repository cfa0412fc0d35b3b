#include "gang/serial_plan.h"

#include <cinttypes>
#include <limits>

#include "common/number_text.h"
#include "common/text_format.h"

namespace korvex {

std::optional<SerialPlan> ReadSerialPlan(const Controls& c) {
  SerialPlan plan;
  plan.on = c.CheckBoxSN.checked;
  plan.eightBytes = c.CheckBoxSNL.checked;
  if (plan.eightBytes) {
    const auto start = ParseInteger64(c.SNEdit.text);
    if (!start) return std::nullopt;
    plan.start = static_cast<uint64_t>(*start);
  } else {
    const auto start = ParseInteger32(c.SNEdit.text);
    if (!start) return std::nullopt;
    plan.start = static_cast<uint32_t>(*start);
  }
  const auto increment = ParseInteger32(c.GainEdit.text);
  if (!increment) return std::nullopt;
  plan.increment = static_cast<uint8_t>(*increment);
  return plan;
}

std::string CheckSerialPlan(const SerialPlan& plan, size_t count) {
  if (!plan.on || count == 0) return {};
  if (plan.increment == 0 && count > 1)
    return "the serial number increment is 0: every chip of the panel would get the same number";
  const uint64_t last = plan.eightBytes ? std::numeric_limits<uint64_t>::max() : 0xFFFFFFFFu;
  // The next free start number must fit too, or the next panel would begin at a number used.
  if (plan.start > last || (last - plan.start) / (plan.increment ? plan.increment : 1) < count)
    return "the serial numbers from " + SerialNumberText(plan, plan.start) + " run past " +
           SerialNumberText(plan, last) + " within " + std::to_string(count) + " chips";
  return {};
}

uint64_t SerialNumberAt(const SerialPlan& plan, size_t position) {
  return plan.start + static_cast<uint64_t>(position) * plan.increment;
}

std::string SerialNumberText(const SerialPlan& plan, uint64_t number) {
  return plan.eightBytes ? Format("0x%016" PRIX64, number) : Format("0x%08" PRIX64, number & 0xFFFFFFFFu);
}

}  // namespace korvex
