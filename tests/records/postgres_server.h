#pragma once
// A real PostgreSQL 15 server for one test program: its own cluster in a temporary folder,
// listening only on a Unix socket there, run as the unprivileged `postgres` user when the tests
// run as root. Stopped and removed at the end.
#include <string>

namespace korvex::testing {

class PostgresServer {
 public:
  PostgresServer();
  ~PostgresServer();
  PostgresServer(const PostgresServer&) = delete;
  PostgresServer& operator=(const PostgresServer&) = delete;

  // "" or what went wrong (with the server's log).
  const std::string& Error() const { return error_; }
  bool Start();
  bool Stop();
  // A fresh, empty database and the URL of it.
  std::string NewDatabase();

  // The server shared by the tests of this program, started on first use.
  static PostgresServer& Shared();

 private:
  bool Run(const std::string& command, const std::string& what);

  std::string folder_;
  std::string error_;
  bool running_ = false;
  int databases_ = 0;
};

}  // namespace korvex::testing
