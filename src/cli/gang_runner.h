#pragma once
// Gang programming: one workbench per programmer, each an operation session of its own, all on
// one event loop. No threads and no locks: each session advances from its own line and timer,
// and a timeout, error or hang-up ends only its own run.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cli/gang_output.h"
#include "cli/gang_slot.h"
#include "cli/operation_session.h"
#include "gang/gang_summary.h"

namespace korvex::cli {

// One programmer of the gang: its slot and the options its session runs with.
struct GangMember {
  GangSlot slot;
  std::map<std::string, std::string> options;
  std::string serialNumber;  // the start number it is sent; empty with serial numbers off
};

// Runs the request on every member at once, to the end of the last; one result per member. A
// quit signal interrupts every programmer's run. Each run's record carries the gang id of
// `records` and its member's slot name.
std::vector<SlotResult> RunGang(const OperationRequest& request, const std::vector<GangMember>& members,
                                const RecordOptions& records, GangOutput& output);

}  // namespace korvex::cli
