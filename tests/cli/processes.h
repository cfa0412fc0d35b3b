#pragma once
// Starting the programs under test as child processes.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace korvex::e2e {

namespace fs = std::filesystem;

inline std::string Program(const char* relative) { return std::string(KORVEX_BINARY_DIR) + "/" + relative; }

// A temporary directory, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "korvex-e2e-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// The environment of this process with `overrides` ("NAME=value") put in place.
inline std::vector<std::string> Environment(const std::vector<std::string>& overrides) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    for (const std::string& o : overrides)
      replaced |= entry.compare(0, o.find('=') + 1, o, 0, o.find('=') + 1) == 0;
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), overrides.begin(), overrides.end());
  return env;
}

// `cwd`: the directory it starts in; empty for this one's.
inline pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
                   const fs::path& out, const fs::path& err, const fs::path& cwd = {}) {
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The frames the host sent, from a frame trace ("TIME > HEX" lines; replies are "TIME < HEX"),
// each one's bytes in hex.
inline std::vector<std::string> SentFrames(const std::string& trace) {
  std::vector<std::string> frames;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string time, direction, bytes;
    if (fields >> time >> direction >> bytes && direction == ">") frames.push_back(bytes);
  }
  return frames;
}

// While it lives, files that programs started from here write may grow to `bytes` only, as on a
// disk that is nearly full: a write past it fails (EFBIG) instead of raising SIGXFSZ.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &signal_);
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit small = saved_;
    small.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::sigaction(SIGXFSZ, &signal_, nullptr);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  struct sigaction signal_ {};
};

// The files beside `path` whose names begin with its name: what a write left behind.
inline std::vector<std::string> FilesBeside(const fs::path& path) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(path.parent_path()))
    if (const std::string name = entry.path().filename().string();
        name != path.filename() && name.starts_with(path.filename().string()))
      names.push_back(name);
  return names;
}

struct RunResult {
  int exitCode = -1;
  std::string out, err;
};

// Runs a program to its end.
inline RunResult RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& env,
                            const TempDir& dir) {
  static int runs = 0;
  const std::string tag = std::to_string(++runs);
  const fs::path out = dir.Path() / ("out" + tag), err = dir.Path() / ("err" + tag);
  RunResult result;
  const pid_t pid = Spawn(args, Environment(env), out, err);
  int status = 0;
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    result.exitCode = WEXITSTATUS(status);
  result.out = ReadFile(out);
  result.err = ReadFile(err);
  return result;
}

// A simulated programmer on a pty linked at DIR/NAME, stopped when this goes.
class SimProcess {
 public:
  SimProcess(const TempDir& dir, std::vector<std::string> options, const std::string& name = "ttyVCP0")
      : link_((dir.Path() / name).string()) {
    std::vector<std::string> args{Program("sim/korvex715car-sim"), "--link", link_};
    args.insert(args.end(), options.begin(), options.end());
    pid_ = Spawn(args, Environment({}), dir.Path() / (name + ".out"), dir.Path() / (name + ".err"));
    for (int i = 0; i < 300 && pid_ > 0 && !fs::exists(link_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ~SimProcess() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  bool Ready() const { return pid_ > 0 && fs::exists(link_); }
  const std::string& Link() const { return link_; }

 private:
  std::string link_;
  pid_t pid_ = -1;
};

// Waits (up to 30 s) until `path` holds `text` `count` times.
inline bool WaitForText(const fs::path& path, const std::string& text, size_t count = 1) {
  for (int i = 0; i < 3000; ++i) {
    const std::string now = ReadFile(path);
    size_t found = 0;
    for (size_t at = now.find(text); at != std::string::npos; at = now.find(text, at + text.size())) ++found;
    if (found >= count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// The dated log files in `dir`.
inline std::vector<fs::path> LogFiles(const fs::path& dir) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().starts_with("CAR_")) files.push_back(entry.path());
  return files;
}

// A programmer that answers the probe and holds back its reply to the operation's first frame,
// and a file to program: a `program` run stays mid-operation until the test interrupts it.
struct StalledProgrammer {
  explicit StalledProgrammer(const TempDir& dir)
      : trace(dir.Path() / "trace.txt"),
        app(dir.Path() / "app.bin"),
        sim(dir, {"--trace", trace.string(), "--delay-reply", "2:120000"}) {
    std::ofstream(app, std::ios::binary) << std::string(65536, '\x5A');
  }
  std::vector<std::string> ProgramCommand(const std::string& cli) const {
    return {cli, "program", "-c", "uPD70F3746x", "-f", app.string(), "-p", sim.Link()};
  }
  // The trace's third line: the probe, its reply, the operation's first frame.
  bool FirstFrameReached() const { return WaitForText(trace, "\n", 3); }

  fs::path trace, app;
  SimProcess sim;
};

}  // namespace korvex::e2e
