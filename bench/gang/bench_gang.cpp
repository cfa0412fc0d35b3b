// Gang programming of the largest chip (2048 KB) end to end: korvex715car-cli processes against
// korvex715car-sim processes on pseudo-terminals, with automatic runs (blank check, programming,
// verify) on erased chips.
//
// 1. Paced at the line rate: one programmer alone, then `gang` with four. Goal: the gang's wall
//    time at most 1.05 x that of one alone, since each programmer has its own line.
// 2. Unpaced, sixteen at once: the host's CPU time (user + system of the CLI process) per frame.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kLargestChip = "uPD70F3426x";
constexpr size_t kLargestChipBytes = 2048 * 1024;
constexpr double kGoalRatio = 1.05;
// A programming frame in extended mode (4202 raw bytes) at 11 us a byte, 1,000,000 baud 8N2.
constexpr double kProgrammingFrameLineUs = 4202 * 11.0;

pid_t Spawn(std::vector<std::string> args, const fs::path& out,
            const std::vector<std::string>& extraEnv = {}) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (!std::string(*e).starts_with("KORVEX_PORTS=")) env.push_back(*e);
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// A simulated programmer on a pty linked at `link`.
class Sim {
 public:
  Sim(const std::string& link, bool paced, const std::string& trace = {}) {
    std::vector<std::string> args = {KORVEX_SIM_PROGRAM, "--link", link};
    if (paced) args.push_back("--line-rate");
    if (!trace.empty()) args.insert(args.end(), {"--trace", trace});
    pid_ = Spawn(args, "/dev/null");
    for (int i = 0; i < 300 && pid_ > 0 && !fs::exists(link); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ok_ = pid_ > 0 && fs::exists(link);
  }
  ~Sim() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  bool Ok() const { return ok_; }

 private:
  pid_t pid_ = -1;
  bool ok_ = false;
};

struct Run {
  bool ok = false;
  double wallS = 0, cpuS = 0;
  std::string lastLines;  // the end of what the CLI printed
};

Run RunCli(const std::vector<std::string>& args, const fs::path& out) {
  Run run;
  std::vector<std::string> argv = {KORVEX_CLI_PROGRAM};
  argv.insert(argv.end(), args.begin(), args.end());
  const auto start = std::chrono::steady_clock::now();
  // The records go to a journal of the benchmark's own.
  const pid_t pid =
      Spawn(argv, out,
            {"KORVEX_PORTS=", "KORVEX_RECORDS=", "XDG_DATA_HOME=" + (out.parent_path() / "data").string()});
  int status = 0;
  rusage usage{};
  if (pid <= 0 || ::wait4(pid, &status, 0, &usage) != pid) return run;
  run.wallS = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.cpuS = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
             static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::ifstream in(out);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  for (size_t i = lines.size() > 2 ? lines.size() - 2 : 0; i < lines.size(); ++i)
    run.lastLines += "         " + lines[i] + "\n";
  return run;
}

size_t CountLines(const fs::path& path) {
  std::ifstream in(path);
  size_t n = 0;
  for (std::string line; std::getline(in, line);) ++n;
  return n;
}

// `count` simulators, and the gang arguments that name them.
std::vector<std::unique_ptr<Sim>> StartSims(const fs::path& dir, const std::string& stem, int count,
                                            bool paced, std::vector<std::string>& gangArgs) {
  std::vector<std::unique_ptr<Sim>> sims;
  gangArgs = {"gang"};
  for (int i = 0; i < count; ++i) {
    const std::string link = (dir / (stem + std::to_string(i))).string();
    sims.push_back(std::make_unique<Sim>(link, paced));
    gangArgs.insert(gangArgs.end(), {"--port", link});
  }
  return sims;
}

}  // namespace

int main() {
  std::string pattern = (fs::temp_directory_path() / "korvex-bench-gang-XXXXXX").string();
  const fs::path dir = ::mkdtemp(pattern.data());
  const std::string app = (dir / "app.bin").string();
  {
    std::vector<char> image(kLargestChipBytes);
    std::mt19937 generator(1);
    for (char& b : image) b = static_cast<char>(generator());
    std::ofstream(app, std::ios::binary).write(image.data(), static_cast<std::streamsize>(image.size()));
  }
  const std::vector<std::string> job = {"auto", "--chip", kLargestChip, "--file", app};
  bool ok = true;

  // One programmer alone, paced; its trace counts the frames of one run.
  const fs::path trace = dir / "trace.txt";
  Run alone;
  {
    Sim sim((dir / "alone").string(), true, trace.string());
    std::vector<std::string> args = {"auto", "--port", (dir / "alone").string()};
    args.insert(args.end(), job.begin() + 1, job.end());
    alone = sim.Ok() ? RunCli(args, dir / "alone.out") : Run{};
  }
  const size_t framesPerRun = CountLines(trace);
  std::printf("paced, one programmer alone: %s, %.2f s wall, %zu frames\n", alone.ok ? "ok" : "FAILED",
              alone.wallS, framesPerRun);
  std::fflush(stdout);
  ok = ok && alone.ok;

  Run four;
  {
    std::vector<std::string> args;
    auto sims = StartSims(dir, "paced", 4, true, args);
    args.insert(args.end(), job.begin(), job.end());
    four = RunCli(args, dir / "four.out");
  }
  const double ratio = alone.wallS > 0 ? four.wallS / alone.wallS : 0;
  std::printf("paced, gang of four:          %s, %.2f s wall, %.3f x one alone (goal <= %.2f)\n%s",
              four.ok ? "ok" : "FAILED", four.wallS, ratio, kGoalRatio, four.lastLines.c_str());
  std::fflush(stdout);
  ok = ok && four.ok;

  Run sixteen;
  {
    std::vector<std::string> args;
    auto sims = StartSims(dir, "free", 16, false, args);
    args.insert(args.end(), job.begin(), job.end());
    sixteen = RunCli(args, dir / "sixteen.out");
  }
  const double frames = 16.0 * static_cast<double>(framesPerRun);
  std::printf(
      "unpaced, gang of sixteen:     %s, %.2f s wall, host CPU %.2f s = %.1f us per frame (%.0f frames)\n%s",
      sixteen.ok ? "ok" : "FAILED", sixteen.wallS, sixteen.cpuS, frames > 0 ? sixteen.cpuS * 1e6 / frames : 0,
      frames, sixteen.lastLines.c_str());
  ok = ok && sixteen.ok;
  fs::remove_all(dir);
  return ok ? 0 : 1;
}
