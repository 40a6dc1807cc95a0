#include "Supervisor.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>

#include "OutputCapture.h"

namespace plugin_host {
namespace {

// Descriptors a child started afresh finds: the phase pipe and the capture files.
constexpr int kPhaseFd = 3, kStdoutCaptureFd = 4, kStderrCaptureFd = 5;

// Stays -1 outside a supervised child, where enterPhase() does nothing.
int gPhaseFd = -1;
// The last phase a child reports: its run ended by itself (also with a
// bad-input status), not through plug-in code that ended the process.
constexpr const char *kDone = "done";
std::atomic<pid_t> gChild{0};
constexpr int kForwarded[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

// Runs as a signal handler. The child goes first, then the default action is put back and the
// signal raised again, so that this process still ends by that signal; it is delivered once the
// handler returns, being blocked until then.
void endChildThenSelf(int sig) {
  pid_t child = gChild.load();
  if (child > 0) kill(child, SIGKILL);
  signal(sig, SIG_DFL);
  raise(sig);
}

void installForwarding() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action{};
  action.sa_handler = &endChildThenSelf;
  sigemptyset(&action.sa_mask);
  for (int sig : kForwarded) sigaction(sig, &action, nullptr);
}

// Blocks the forwarded signals for a scope: the child's pid is known to
// the handler before one can arrive.
class SignalsBlocked {
 public:
  SignalsBlocked() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : kForwarded) sigaddset(&set, sig);
    sigprocmask(SIG_BLOCK, &set, &saved_);
  }
  ~SignalsBlocked() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  SignalsBlocked(const SignalsBlocked &) = delete;
  SignalsBlocked &operator=(const SignalsBlocked &) = delete;
  const sigset_t &saved() const { return saved_; }

 private:
  sigset_t saved_;
};

// A temporary file as a descriptor, closed at the end of the scope.
class TempFile {
 public:
  TempFile() {
    if (FILE *f = std::tmpfile()) {
      fd_ = dup(fileno(f));
      std::fclose(f);
    }
  }
  ~TempFile() {
    if (fd_ >= 0) close(fd_);
  }
  TempFile(const TempFile &) = delete;
  TempFile &operator=(const TempFile &) = delete;
  int fd() const { return fd_; }
  std::string text() const {
    std::string out;
    char buffer[65536];
    off_t at = 0;
    for (ssize_t n; (n = pread(fd_, buffer, sizeof buffer, at)) > 0; at += n) out.append(buffer, size_t(n));
    return out;
  }

 private:
  int fd_ = -1;
};

std::vector<std::string> emulatorCommand() {
  std::vector<std::string> words;
  if (const char *text = std::getenv("PLUGIN_HOST_EMULATOR")) {
    std::istringstream in(text);
    for (std::string w; in >> w;) words.push_back(w);
  }
  return words;
}

std::string signalText(int sig) {
  const char *name = sigabbrev_np(sig);
  return "signal " + std::to_string(sig) + (name ? " (SIG" + std::string(name) + ")" : "");
}

// The child's side of a fork.
[[noreturn]] void forkedChild(int phase, int out, int err, const std::function<int()> &run) {
  for (int sig : kForwarded) signal(sig, SIG_DFL);
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  fcntl(phase, F_SETFD, FD_CLOEXEC);
  dup2(out, 1);
  dup2(err, 2);
  gPhaseFd = phase;
  int status = 2;
  try {
    status = run();
  } catch (const std::exception &e) {
    std::cerr << "plugin-host: internal error: " << e.what() << '\n';
  }
  finishChild(status);
}

std::optional<std::string> spawn(const std::vector<std::string> &arguments, int phase, int out, int err, pid_t &pid) {
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return std::string("cannot find this program to start it again");
  // readlink writes no terminator, which is why one byte of the buffer was held back.
  self[n] = '\0';
  std::vector<std::string> words = emulatorCommand();
  words.push_back(self);
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char *> argv;
  // These pointers go into the strings of words, so words must not change from here on.
  for (std::string &w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::vector<std::string> env{"PLUGIN_HOST_CHILD=1"};
  for (char **e = environ; *e; ++e)
    if (std::strncmp(*e, "PLUGIN_HOST_CHILD=", 18) != 0) env.emplace_back(*e);
  std::vector<char *> envp;
  for (std::string &e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out, 1);
  posix_spawn_file_actions_adddup2(&actions, err, 2);
  posix_spawn_file_actions_adddup2(&actions, phase, kPhaseFd);
  posix_spawn_file_actions_adddup2(&actions, captureDescriptor(1), kStdoutCaptureFd);
  posix_spawn_file_actions_adddup2(&actions, captureDescriptor(2), kStderrCaptureFd);
  int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return "cannot start " + words[0] + ": " + std::strerror(failed);
  return std::nullopt;
}

// After "done", how long the child may take to exit; it exits right after
// writing it, so only a stuck exit takes this long.
constexpr auto kExitGrace = std::chrono::seconds(2);

// Follows the child's phases until it reports "done" or closes the pipe;
// false when a phase outlasts the deadline. "done" ends the following: a
// helper process the plug-in started may hold the pipe open for as long as
// it runs, and the call has ended all the same.
bool followPhases(int fd, int seconds, std::string &phase) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  std::string pending;
  char buffer[256];
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    int ready = poll(&p, 1, int(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) return false;
    if (ready < 0) return true;
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return true;
    pending.append(buffer, size_t(n));
    for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
      phase = pending.substr(0, end);
      if (phase == kDone) return true;
      deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    }
  }
}

// Waits for our child for at most kExitGrace; false when it has not exited.
bool waitBounded(pid_t pid, int &status) {
  auto until = std::chrono::steady_clock::now() + kExitGrace;
  for (;;) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return true;
    if (done < 0 && errno != EINTR) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    usleep(1000);
  }
}

}  // namespace

void enterPhase(const char *phase) {
  if (gPhaseFd < 0) return;
  std::string line = std::string(phase) + "\n";
  while (write(gPhaseFd, line.data(), line.size()) < 0 && errno == EINTR) {
  }
}

int childSeconds(const Options &options) {
  if (options.timeout > 0) return options.timeout;
  const char *text = std::getenv("PLUGIN_HOST_CHILD_TIMEOUT");
  // atoi gives 0 for text that does not begin with a number, which leads to 60 like an unset
  // variable.
  int seconds = text ? std::atoi(text) : 0;
  return seconds > 0 ? seconds : 60;
}

bool adoptParent() {
  const char *mark = std::getenv("PLUGIN_HOST_CHILD");
  if (!mark || !*mark) return false;
  // Programs that plug-in code executes must not inherit the pipe: an open write end would keep
  // the parent from seeing its end.
  fcntl(kPhaseFd, F_SETFD, FD_CLOEXEC);
  gPhaseFd = kPhaseFd;
  useCaptureDescriptors(kStdoutCaptureFd, kStderrCaptureFd);
  return true;
}

void finishChild(int status) {
  // Output first: the parent reads it as soon as it sees "done".
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  enterPhase(kDone);
  _exit(status);
}

ChildOutcome runInChild(const Options &options, const std::function<int()> &run,
                        const std::vector<std::string> &arguments) {
  ChildOutcome outcome;
  installForwarding();
  TempFile out, err;
  int pluginOut = captureDescriptor(1), pluginErr = captureDescriptor(2);
  off_t outStart = pluginOut >= 0 ? lseek(pluginOut, 0, SEEK_END) : 0;
  off_t errStart = pluginErr >= 0 ? lseek(pluginErr, 0, SEEK_END) : 0;
  int fds[2];
  if (out.fd() < 0 || err.fd() < 0 || pipe(fds) != 0) {
    outcome.failure = "cannot set up a child process";
    return outcome;
  }
  std::cout.flush();
  std::fflush(nullptr);
  pid_t pid = -1;
  std::optional<std::string> problem;
  {
    SignalsBlocked blocked;
    if (emulatorCommand().empty()) {
      pid = fork();
      if (pid == 0) {
        sigprocmask(SIG_SETMASK, &blocked.saved(), nullptr);
        close(fds[0]);
        forkedChild(fds[1], out.fd(), err.fd(), run);
      }
      if (pid < 0) problem = std::string("cannot fork");
    } else {
      problem = spawn(arguments, fds[1], out.fd(), err.fd(), pid);
    }
    if (!problem) gChild.store(pid);
  }
  close(fds[1]);
  if (problem) {
    close(fds[0]);
    outcome.failure = *problem;
    return outcome;
  }
  outcome.started = true;
  std::string phase = "start-up";
  int seconds = childSeconds(options);
  bool finished = followPhases(fds[0], seconds, phase);
  close(fds[0]);
  if (!finished) kill(pid, SIGKILL);  // our own child, hung
  int status = 0;
  if (!waitBounded(pid, status)) {
    // Reported done but did not exit: its exit is stuck in plug-in code.
    kill(pid, SIGKILL);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  gChild.store(0);
  outcome.out = out.text();
  outcome.err = err.text();
  if (!finished) {
    outcome.hung = true;
    outcome.failure = phase + " did not finish within " + std::to_string(seconds) + " s";
  } else if (WIFSIGNALED(status)) {
    outcome.failure = phase + " ended by " + signalText(WTERMSIG(status));
  } else if (phase != kDone) {
    // Plug-in code called exit (or a sanitizer ended the process).
    outcome.failure = phase + " ended the process with exit status " + std::to_string(WEXITSTATUS(status));
  } else {
    outcome.completed = true;
    outcome.exitStatus = WEXITSTATUS(status);
    return outcome;
  }
  outcome.pluginStdout = capturedLinesFrom(pluginOut, outStart);
  outcome.pluginStderr = capturedLinesFrom(pluginErr, errStart);
  return outcome;
}

}  // namespace plugin_host
