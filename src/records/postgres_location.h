#pragma once
// Where the line's PostgreSQL store is, from a URL as libpq takes it:
//   postgresql://[user[:password]@][host][:port][/dbname][?name=value&...]
// A host (or host=...) starting with '/' is the folder of the server's Unix socket. The password
// is best left out of the URL: without one, libpq takes it from PGPASSWORD or ~/.pgpass
// (PGPASSFILE), as every PostgreSQL client does. It is never shown: Display() omits it.
#include <optional>
#include <string>

namespace korvex {

struct PostgresLocation {
  std::string host;  // empty: libpq's default
  int port = 0;      // 0: libpq's default
  std::string database;
  std::string user;
  std::string password;
  // Every other parameter, as "name=value;name=value" (Qt SQL's connect options).
  std::string options;
  // The URL as it may be logged: without the password.
  std::string display;
};

// Seconds libpq waits for a server that does not answer, unless the URL sets connect_timeout:
// the station keeps programming while the line's server is away.
inline constexpr int kConnectTimeoutSeconds = 3;

// Nothing, with the reason in `error`, when the text is not such a URL.
std::optional<PostgresLocation> ParsePostgresUrl(const std::string& url, std::string& error);

}  // namespace korvex
