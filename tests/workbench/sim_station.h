#pragma once
// A workbench whose programmer is the simulated firmware, in process, on the only port "SIM1":
// the stories start it afresh with the firmware options each one needs.
#include <functional>
#include <memory>
#include <utility>

#include "fakes/fake_machine.h"
#include "sim/firmware.h"
#include "sim/sim_serial_line.h"
#include "workbench/workbench.h"

namespace korvex {

struct SimStation : fakes::FakeDesk {
  std::unique_ptr<Firmware> firmware;
  std::unique_ptr<SimSerialLine> line;
  std::unique_ptr<Workbench> wb;

  // A fresh programmer and window, shown and answered; `beforeShow` sets up the workbench
  // before the window is first shown.
  void StartStation(FirmwareOptions options, const std::function<void(Workbench&)>& beforeShow = {}) {
    wb.reset();
    line.reset();
    firmware = std::make_unique<Firmware>(std::move(options));
    line = std::make_unique<SimSerialLine>(*firmware);
    scanner.ports = {"SIM1"};
    wb = std::make_unique<Workbench>(Parts(*line));
    if (beforeShow) beforeShow(*wb);
    wb->FormShow();
    line->DeliverPending();
  }
};

}  // namespace korvex
