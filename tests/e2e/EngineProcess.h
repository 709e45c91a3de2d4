#pragma once

// Runs the real engine as a child process and talks to it through pipes, the
// way a GUI does. Every read has a deadline so a hang fails the test.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// Set where the sanitizers run: they reserve far more address space than
// the tests' address-space limits allow.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define MORVANE_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define MORVANE_UNDER_SANITIZER 1
#endif
#endif

// The engine under test: the build's own executable, or the one named by
// MORVANE_ENGINE (how the thread-sanitizer engine is run by these tests).
inline std::string engineUnderTest() {
  const char* override = std::getenv("MORVANE_ENGINE");
  return override != nullptr && *override != '\0' ? override : MORVANE_EXE;
}

// How the child is started: an address-space limit (0: none) and whether its
// standard error joins its output on the same pipe, so lines arrive in order.
struct EngineLimits {
  long addressSpaceKb = 0;
  bool stderrToOutput = false;
};

class EngineProcess {
 public:
  explicit EngineProcess(const std::string& exe = engineUnderTest(), EngineLimits limits = {}) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe failed");
    pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      if (limits.stderrToOutput) dup2(out[1], 2);
      close(in[0]);
      close(in[1]);
      close(out[0]);
      close(out[1]);
      if (limits.addressSpaceKb > 0) {
        const rlimit limit{static_cast<rlim_t>(limits.addressSpaceKb) * 1024,
                           static_cast<rlim_t>(limits.addressSpaceKb) * 1024};
        setrlimit(RLIMIT_AS, &limit);
      }
      execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    toEngine = in[1];
    fromEngine = out[0];
    signal(SIGPIPE, SIG_IGN);
  }
  EngineProcess(const EngineProcess&) = delete;
  EngineProcess& operator=(const EngineProcess&) = delete;
  ~EngineProcess() {
    if (toEngine >= 0) close(toEngine);
    if (pid > 0 && !reaped) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (fromEngine >= 0) close(fromEngine);
  }

  // Sends raw bytes (a line needs its own '\n').
  void sendRaw(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = write(toEngine, bytes.data() + done, bytes.size() - done);
      if (n <= 0) throw std::runtime_error("engine closed its input");
      done += static_cast<size_t>(n);
    }
  }
  void send(const std::string& line) { sendRaw(line + "\n"); }
  void closeInput() {
    close(toEngine);
    toEngine = -1;
  }

  // The next output line, or nothing when the deadline passes or output ends.
  std::optional<std::string> readLine(int timeoutMs = 10000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      size_t nl = buffer.find('\n');
      if (nl != std::string::npos) {
        std::string line = buffer.substr(0, nl);
        buffer.erase(0, nl + 1);
        return line;
      }
      if (eof) return std::nullopt;
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                        std::chrono::steady_clock::now())
                      .count();
      if (left <= 0) return std::nullopt;
      pollfd p{fromEngine, POLLIN, 0};
      int r = poll(&p, 1, static_cast<int>(left));
      if (r < 0) continue;
      if (r == 0) return std::nullopt;
      char chunk[65536];
      ssize_t n = read(fromEngine, chunk, sizeof chunk);
      if (n <= 0) {
        eof = true;
      } else {
        buffer.append(chunk, static_cast<size_t>(n));
      }
    }
  }

  // Lines up to and including the first one that starts with prefix; stops
  // early (without the prefix line) on timeout or end of output.
  std::vector<std::string> readUntil(const std::string& prefix, int timeoutMs = 10000) {
    std::vector<std::string> lines;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                        std::chrono::steady_clock::now())
                      .count();
      auto line = readLine(static_cast<int>(left > 0 ? left : 0));
      if (!line) return lines;
      lines.push_back(*line);
      if (line->rfind(prefix, 0) == 0) return lines;
    }
  }

  // Waits for the process to end; its exit status, or -1 on timeout/signal.
  int waitExit(int timeoutMs = 10000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      pid_t r = waitpid(pid, &status, WNOHANG);
      if (r == pid) {
        reaped = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      usleep(2000);
    }
    return -1;
  }

  // The process's resident memory and its address space in kilobytes, or -1.
  long residentKb() const { return statusKb("VmRSS: %ld"); }
  long addressSpaceKb() const { return statusKb("VmSize: %ld"); }

  bool alive() {
    int status = 0;
    return !reaped && waitpid(pid, &status, WNOHANG) == 0;
  }

 private:
  long statusKb(const char* format) const {
    FILE* status = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
    if (status == nullptr) return -1;
    long kb = -1;
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr)
      if (std::sscanf(line, format, &kb) == 1) break;
    std::fclose(status);
    return kb;
  }

  pid_t pid = -1;
  int toEngine = -1;
  int fromEngine = -1;
  bool eof = false;
  bool reaped = false;
  std::string buffer;
};

inline bool startsWith(const std::string& s, const std::string& prefix) {
  return s.rfind(prefix, 0) == 0;
}

// The figures of one search that depend on its tree and its table, not on
// the clock: the node counts and fill of its "info nodes" lines, and its
// "bestmove".
inline std::vector<std::string> searchFigures(const std::vector<std::string>& lines) {
  std::vector<std::string> figures;
  for (const std::string& line : lines) {
    if (startsWith(line, "info nodes ")) {
      figures.push_back(line.substr(0, line.find(" time ")) + line.substr(line.find(" hashfull ")));
    } else if (startsWith(line, "bestmove ")) {
      figures.push_back(line);
    }
  }
  return figures;
}

// An engine past its banner, with the exchanges the end-to-end tests share.
struct StartedEngine : EngineProcess {
  explicit StartedEngine(EngineLimits limits = {}) : EngineProcess(engineUnderTest(), limits) {
    EXPECT_TRUE(readLine().has_value()) << "no banner";
  }

  // Whether "isready" is answered.
  bool ready(int timeoutMs = 10000) {
    send("isready");
    auto lines = readUntil("readyok", timeoutMs);
    return !lines.empty() && lines.back() == "readyok";
  }
  // Everything printed for one "go", up to and including "bestmove".
  std::vector<std::string> go(const std::string& position, const std::string& goLine,
                              int timeoutMs = 20000) {
    send(position);
    send(goLine);
    return readUntil("bestmove", timeoutMs);
  }
  // The move of the "bestmove" line a "go" ends with, or "<none>".
  std::string bestmove(const std::string& goLine, int timeoutMs = 30000) {
    send(goLine);
    auto lines = readUntil("bestmove", timeoutMs);
    if (lines.empty() || !startsWith(lines.back(), "bestmove ")) return "<none>";
    return lines.back().substr(9);
  }
  // The count of "perft <depth>" after the given commands, or "<no answer>".
  std::string perft(const std::vector<std::string>& setup, int depth) {
    for (const auto& line : setup) send(line);
    send("perft " + std::to_string(depth));
    auto lines = readUntil("info Finished perft: ", 60000);
    if (lines.empty() || !startsWith(lines.back(), "info Finished perft: ")) return "<no answer>";
    return lines.back().substr(21);
  }
};
