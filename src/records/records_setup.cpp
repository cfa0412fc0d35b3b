/*
 * Decides where this station's records go and under which name. Each setting is looked up in a
 * fixed order: the caller's choice, then an environment variable, then records.conf, with the host
 * name as last resort for the station. SetUpRecords joins the answers: it parses the server's URL
 * first, then names the station and opens the journal. A bad URL ends the setup, while a journal
 * that fails to open is only noted in it.
 */
#include "records/records_setup.h"

#include <QSysInfo>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "common/atomic_file.h"
#include "platform/data_folder.h"

namespace korvex {

namespace {

constexpr const char* kServerKey = "server=";
constexpr const char* kRequiredKey = "required=";
constexpr const char* kStationKey = "station=";

std::string SettingsPath() { return DataFolderPath() + "/records.conf"; }

}  // namespace

RecordsSettings LoadRecordsSettings() {
  RecordsSettings settings;
  std::ifstream file(SettingsPath());
  for (std::string line; std::getline(file, line);) {
    // The value is the rest of the line, untrimmed, so it may itself hold '='. When a key appears
    // twice the later line wins, and a missing file leaves the defaults.
    if (line.starts_with(kServerKey)) settings.server = line.substr(std::strlen(kServerKey));
    if (line.starts_with(kRequiredKey)) settings.required = line.substr(std::strlen(kRequiredKey)) == "1";
    if (line.starts_with(kStationKey)) settings.station = line.substr(std::strlen(kStationKey));
  }
  return settings;
}

std::string SaveRecordsSettings(const RecordsSettings& settings) {
  // An empty server is accepted without parsing: it saves the setting as "no server".
  if (!settings.server.empty()) {
    std::string error;
    const std::optional<PostgresLocation> location = ParsePostgresUrl(settings.server, error);
    if (!location) return error;
    if (!location->password.empty())
      return "a password is not kept in the settings: leave it out of the URL and put it in ~/.pgpass";
  }
  // A line break would start a new line in the file, which the loader would read as a key of its
  // own: a station "A\nrequired=1" would switch the policy on.
  if (settings.server.find('\n') != std::string::npos) return "the URL is one line";
  if (settings.station.find('\n') != std::string::npos) return "the station's name is one line";
  if (!DataFolder()) return "cannot make the data folder " + DataFolderPath();
  const std::string text = kServerKey + settings.server + "\n" + kRequiredKey +
                           (settings.required ? "1" : "0") + "\n" + kStationKey + settings.station + "\n";
  const AtomicFileResult written = WriteFileAtomically(SettingsPath(), text);
  return written.ok() ? std::string() : "cannot write " + SettingsPath() + ": " + written.Reason();
}

std::string RecordsServer(const std::string& chosen) {
  if (!chosen.empty()) return chosen;
  const char* variable = std::getenv(kRecordsServerVariable);
  // A variable that is set but empty counts as not set, and the saved setting is used.
  if (variable && variable[0]) return variable;
  return LoadRecordsSettings().server;
}

std::string StationName(const std::string& chosen) {
  if (!chosen.empty()) return chosen;
  const char* variable = std::getenv(kStationVariable);
  if (variable && variable[0]) return variable;
  if (std::string saved = LoadRecordsSettings().station; !saved.empty()) return saved;
  return QSysInfo::machineHostName().toStdString();
}

std::optional<std::string> JournalPath() {
  const std::optional<std::string> folder = DataFolder();
  if (!folder) return std::nullopt;
  return *folder + "/records.sqlite";
}

RecordsSetup SetUpRecords(const RecordsChoice& choice, std::string& error) {
  RecordsSetup setup;
  // journalOnly skips the lookup altogether, so neither the environment nor the settings can bring
  // a server back.
  const std::string server = choice.journalOnly ? std::string() : RecordsServer(choice.server);
  if (!server.empty()) {
    const std::optional<PostgresLocation> location = ParsePostgresUrl(server, error);
    if (!location) {
      error = "--records: " + error;
      return {};
    }
    setup.forwarder.emplace(*location);
  }
  // From here on the URL is known to be usable; a bad one has returned before the journal was
  // touched.
  setup.station = StationName(choice.station);
  const std::optional<std::string> path = JournalPath();
  if (!path) {
    // Not reported through `error`: the setup still carries the station and the forwarder, and the
    // missing journal is explained by journalError.
    setup.journalError = "cannot make the data folder " + DataFolderPath() + " for the records journal";
    return setup;
  }
  setup.journalPath = *path;
  setup.journal = StationJournal::Open(*path, setup.journalError);
  return setup;
}

}  // namespace korvex
