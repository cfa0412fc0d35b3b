#pragma once
// Where a program of this station keeps its records, as the command line and the window set it
// up: the journal in the data folder, the station's name, and the line's server when one is
// named (by --records, else the environment variable KORVEX_RECORDS, else the window's setting).
#include <memory>
#include <optional>
#include <string>

#include "records/line_forwarder.h"
#include "records/station_journal.h"

namespace korvex {

inline constexpr const char* kRecordsServerVariable = "KORVEX_RECORDS";
inline constexpr const char* kStationVariable = "KORVEX_STATION";

struct RecordsChoice {
  std::string server;        // a postgresql:// URL, or empty
  std::string station;       // empty: KORVEX_STATION, else the window's setting, else the host name
  bool journalOnly = false;  // no server, whatever the environment and the settings name
};

struct RecordsSetup {
  std::string journalPath;
  std::unique_ptr<StationJournal> journal;  // empty when it could not be opened
  std::string journalError;
  std::optional<LineForwarder> forwarder;  // when a server is named
  std::string station;
};

// What the window keeps for this station: the line's server, the policy and the station's
// name, in records.conf
// in the data folder.
struct RecordsSettings {
  std::string server;
  bool required = false;  // no record, no programming
  std::string station;    // the station's name in its records; empty: the host name
};
// The saved settings; the defaults when none were saved.
RecordsSettings LoadRecordsSettings();
// Saves them whole or not at all: "" or the reason. A URL with a password is refused: it
// would stand in the clear in the file (~/.pgpass keeps passwords for every client).
std::string SaveRecordsSettings(const RecordsSettings& settings);

// The server named by the choice, else the environment, else the window's settings; "" for none.
std::string RecordsServer(const std::string& chosen);
// The station's name: the chosen one, KORVEX_STATION, else the window's setting, else the host
// name.
std::string StationName(const std::string& chosen);
// The journal's path: records.sqlite in the data folder.
std::optional<std::string> JournalPath();

// Opens the journal and reads the server's URL; `error` says why the URL is unusable (the
// setup is then empty).
RecordsSetup SetUpRecords(const RecordsChoice& choice, std::string& error);

}  // namespace korvex
