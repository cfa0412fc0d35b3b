#pragma once
// Retrying the slots of the last gang run that did not succeed. A retry goes on under the run's
// own gang id, so the run's records gather every attempt and a slot that succeeded on a retry is
// not run again; each slot is sent the serial number it was given in the run.
#include <cstddef>
#include <string>
#include <vector>

#include "common/production_record.h"
#include "gang/serial_plan.h"

namespace korvex {

struct RetryPlan {
  std::vector<size_t> positions;  // the slots to run again, from 0, in panel order
  // The start number each slot of the panel was given in the run; empty with serial numbers off.
  std::vector<std::string> serialNumbers;
  std::string nextSerialNumber;  // the run's next free start number; empty with serial numbers off
};

// From every record of one gang run, for the panel given now (its slot names in panel order):
// the slots without a successful record (a slot whose port did not open has none at all) and
// the numbers of the run, worked out from its records with the increment of `plan`. Empty, or
// why the run cannot be retried on this panel.
std::string PlanRetry(const std::vector<ProductionRecord>& gangRecords, const std::vector<std::string>& panel,
                      const SerialPlan& plan, RetryPlan& out);

}  // namespace korvex
