#include "cli/gang_runner.h"

#include <QEventLoop>

#include "platform/quit_signals.h"

#include <algorithm>

namespace korvex::cli {

std::vector<SlotResult> RunGang(const OperationRequest& request, const std::vector<GangMember>& members,
                                const RecordOptions& records, GangOutput& output) {
  std::vector<std::unique_ptr<SlotListener>> listeners;
  std::vector<std::unique_ptr<OperationSession>> sessions;
  for (size_t i = 0; i < members.size(); ++i) {
    listeners.push_back(std::make_unique<SlotListener>(output, i));
    sessions.push_back(std::make_unique<OperationSession>(members[i].options, *listeners.back()));
    RecordOptions slotRecords = records;
    slotRecords.slot = members[i].slot.name;
    sessions.back()->KeepRecords(std::move(slotRecords));
  }
  QEventLoop loop;
  QuitSignals quitSignals;
  QObject::connect(&quitSignals, &QuitSignals::quitRequested, [&](int number) {
    for (auto& session : sessions)
      if (!session->Ended()) session->Interrupt(number);
  });
  const auto allEnded = [&] { return std::ranges::all_of(sessions, &OperationSession::Ended); };
  for (size_t i = 0; i < sessions.size(); ++i) {
    sessions[i]->Start(request, [&, i] {
      const SessionOutcome& outcome = sessions[i]->Outcome();
      output.Ended(i, outcome.exitCode == 0, outcome.why);
      if (allEnded()) loop.quit();
    });
  }
  if (!allEnded()) loop.exec();
  output.Close();

  std::vector<SlotResult> results;
  for (size_t i = 0; i < members.size(); ++i) {
    const SessionOutcome& outcome = sessions[i]->Outcome();
    SlotResult r;
    r.slot = members[i].slot.name;
    r.port = members[i].slot.port;
    r.device = outcome.device;
    r.chip = outcome.chip;
    r.succeeded = outcome.exitCode == 0;
    r.started = outcome.operationStarted;
    r.why = outcome.why;
    // What the programmer or the watchdog said last tells the operator why.
    if (!outcome.lastLog.empty())
      r.why += ": " + outcome.lastLog.substr(outcome.lastLog.starts_with("> ") ? 2 : 0);
    r.durationMs = outcome.durationMs;
    r.serialNumber = members[i].serialNumber;
    results.push_back(std::move(r));
  }
  return results;
}

}  // namespace korvex::cli
