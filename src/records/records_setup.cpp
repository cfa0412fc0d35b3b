#include "records/records_setup.h"

#include <QSysInfo>
#include <cstdlib>

#include "platform/data_folder.h"

namespace korvex {

std::string RecordsServer(const std::string& chosen) {
  if (!chosen.empty()) return chosen;
  const char* variable = std::getenv(kRecordsServerVariable);
  return variable ? variable : "";
}

std::string StationName(const std::string& chosen) {
  if (!chosen.empty()) return chosen;
  const char* variable = std::getenv(kStationVariable);
  if (variable && variable[0]) return variable;
  return QSysInfo::machineHostName().toStdString();
}

std::optional<std::string> JournalPath() {
  const std::optional<std::string> folder = DataFolder();
  if (!folder) return std::nullopt;
  return *folder + "/records.sqlite";
}

RecordsSetup SetUpRecords(const RecordsChoice& choice, std::string& error) {
  RecordsSetup setup;
  const std::string server = RecordsServer(choice.server);
  if (!server.empty()) {
    const std::optional<PostgresLocation> location = ParsePostgresUrl(server, error);
    if (!location) {
      error = "--records: " + error;
      return {};
    }
    setup.forwarder.emplace(*location);
  }
  setup.station = StationName(choice.station);
  const std::optional<std::string> path = JournalPath();
  if (!path) {
    setup.journalError = "cannot make the data folder " + DataFolderPath() + " for the records journal";
    return setup;
  }
  setup.journalPath = *path;
  setup.journal = StationJournal::Open(*path, setup.journalError);
  return setup;
}

}  // namespace korvex
