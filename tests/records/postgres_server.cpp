/*
 * Runs a throwaway PostgreSQL cluster by shelling out to initdb and pg_ctl. Construction makes the
 * folder, creates the cluster and starts it; a step that fails leaves its reason in error_ and
 * ends the sequence, so callers look at Error() before using the server. folder_ holds the data,
 * the logs and the socket, and it doubles as the host name in connections. NewDatabase needs a
 * running server.
 */
#include "postgres_server.h"

#include <pwd.h>
#include <unistd.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace korvex::testing {

namespace {

constexpr const char* kBin = "/usr/lib/postgresql/15/bin/";
constexpr const char* kUser = "korvex";

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

PostgresServer::PostgresServer() {
  std::string pattern = (std::filesystem::temp_directory_path() / "korvex-pg-XXXXXX").string();
  // mkdtemp fills in the six X's in place, so pattern is the real path afterwards. On failure
  // folder_ stays empty and the destructor removes nothing.
  if (!::mkdtemp(pattern.data())) {
    error_ = "mkdtemp failed";
    return;
  }
  folder_ = pattern;
  // The server refuses to run as root; its folder must be its own.
  if (::geteuid() == 0) {
    const passwd* postgres = ::getpwnam("postgres");
    if (!postgres || ::chown(folder_.c_str(), postgres->pw_uid, postgres->pw_gid) != 0) {
      error_ = "no postgres user to run the server as";
      return;
    }
  }
  if (!Run(std::string(kBin) + "initdb -D " + folder_ + "/data -U " + kUser +
               " -A trust --locale=C -E UTF8 --no-sync > " + folder_ + "/initdb.log 2>&1",
           "initdb"))
    return;
  Start();
}

PostgresServer::~PostgresServer() {
  if (running_) Stop();
  if (!folder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
}

bool PostgresServer::Run(const std::string& command, const std::string& what) {
  // The command sits inside single quotes here, so it must contain none of its own; the double
  // quotes around pg_ctl's -o argument pass through intact.
  const std::string line = ::geteuid() == 0 ? "runuser -u postgres -- sh -c '" + command + "'" : command;
  if (std::system(line.c_str()) == 0) return true;
  error_ = what + " failed: " + ReadAll(folder_ + "/initdb.log") + ReadAll(folder_ + "/server.log");
  return false;
}

bool PostgresServer::Start() {
  // No TCP, the socket in our folder, no fsync: a test server.
  running_ =
      Run(std::string(kBin) + "pg_ctl -D " + folder_ + "/data -l " + folder_ +
              "/server.log -w -t 30 -o \"-k " + folder_ + " -c listen_addresses= -F\" start > /dev/null",
          "pg_ctl start");
  return running_;
}

bool PostgresServer::Stop() {
  const bool stopped = Run(
      std::string(kBin) + "pg_ctl -D " + folder_ + "/data -w -t 30 -m fast stop > /dev/null", "pg_ctl stop");
  // After a failed stop running_ stays true, so the destructor tries once more.
  if (stopped) running_ = false;
  return stopped;
}

std::string PostgresServer::NewDatabase() {
  // The first database of process 4711 is records_4711_1, the next records_4711_2.
  const std::string name = "records_" + std::to_string(::getpid()) + "_" + std::to_string(++databases_);
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "korvex-test-admin");
    db.setHostName(QString::fromStdString(folder_));
    db.setDatabaseName("postgres");
    db.setUserName(kUser);
    if (!db.open() || !QSqlQuery(db).exec(QString::fromStdString("CREATE DATABASE " + name)))
      error_ = "CREATE DATABASE failed: " + db.lastError().text().toStdString();
    db.close();
  }
  // Qt wants no live handle on a connection being removed, hence the inner block that ends db
  // first.
  QSqlDatabase::removeDatabase("korvex-test-admin");
  return "postgresql://" + std::string(kUser) + "@/" + name + "?host=" + folder_;
}

PostgresServer& PostgresServer::Shared() {
  static PostgresServer server;
  return server;
}

}  // namespace korvex::testing
