#include "robustness/child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <set>

#include "platform/file_size_limit.h"

namespace zrk::testing {

namespace {

constexpr int kCannotBecomeNobody = 4;

// The calls after which a file on disk may look different. An open counts only when it may
// create or truncate; a write to the pipe that carries the result back does not count.
bool changesFiles(const __ptrace_syscall_info& call, int resultPipe) {
    const auto nr = static_cast<long>(call.entry.nr);
    const auto* a = call.entry.args;
    const auto mayChange = [](unsigned long long flags) {
        return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0;
    };
    switch (nr) {
    case SYS_write:
    case SYS_pwrite64:
    case SYS_writev:
    case SYS_pwritev:
    case SYS_pwritev2:
        return static_cast<int>(a[0]) != resultPipe;
    case SYS_openat:
        return mayChange(a[2]);
#ifdef SYS_open
    case SYS_open:
        return mayChange(a[1]);
    case SYS_creat:
    case SYS_rename:
    case SYS_unlink:
    case SYS_link:
    case SYS_mkdir:
    case SYS_rmdir:
#endif
    case SYS_renameat:
    case SYS_renameat2:
    case SYS_unlinkat:
    case SYS_linkat:
    case SYS_mkdirat:
    case SYS_truncate:
    case SYS_ftruncate:
    case SYS_fsync:
    case SYS_fdatasync:
    case SYS_sendfile:
    case SYS_copy_file_range:
        return true;
    default:
        return false;
    }
}

void writeAll(int fd, const std::string& bytes) {
    const char* next = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, next, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        next += n;
        left -= static_cast<size_t>(n);
    }
}

[[noreturn]] void runChild(const std::function<WorkResult()>& work, const ChildOptions& options,
                           int resultPipe, bool traced) {
    if (traced) {
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::raise(SIGSTOP);
    }
    if (options.timeoutSeconds > 0) ::alarm(options.timeoutSeconds);
    if (!options.directory.empty() && ::chdir(options.directory.c_str()) != 0) ::_exit(3);
    if (options.unprivileged && ::geteuid() == 0) {
        const gid_t group = unprivilegedUserId();
        if (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 ||
            ::setuid(unprivilegedUserId()) != 0)
            ::_exit(kCannotBecomeNobody);
    }
    WorkResult result;
    try {
        result =
            options.fileSizeLimit > 0 ? withFileSizeLimit(options.fileSizeLimit, work) : work();
    } catch (const std::exception& e) {
        result = {false, std::string("exception: ") + e.what()};
    }
    writeAll(resultPipe, std::string(result.ok ? "1" : "0") + result.messages);
    ::close(resultPipe);
    // No exit handlers: the parent's buffers and files are not the child's to flush.
    ::_exit(0);
}

// Stops every process of the traced tree at once and waits until each has ended.
void killAll(std::set<pid_t>& traced) {
    for (const pid_t one : traced) ::kill(one, SIGKILL);
    int status = 0;
    while (!traced.empty()) {
        const pid_t ended = ::waitpid(-1, &status, __WALL);
        if (ended < 0) break;
        if (WIFEXITED(status) || WIFSIGNALED(status)) traced.erase(ended);
    }
}

// Follows a traced child from one system call to the next until it ends, or kills it before
// file change number killBefore. The processes and threads it starts (zrk print runs zrk-print)
// are followed too, so their file changes count and the kill falls between them as well.
// Returns the number of file changes let through, or -1 when the child cannot be traced here (the
// child is then killed, so nothing waits for ever).
int traceChild(pid_t pid, int killBefore, int resultPipe, int& status) {
    ::waitpid(pid, &status, 0); // the child's own SIGSTOP
    const long options = PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL | PTRACE_O_TRACEFORK |
                         PTRACE_O_TRACEVFORK | PTRACE_O_TRACECLONE | PTRACE_O_TRACEEXEC;
    if (::ptrace(PTRACE_SETOPTIONS, pid, nullptr, options) != 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return -1;
    }
    std::set<pid_t> traced = {pid};
    // Those started and not yet seen in the stop they start in, which is theirs, not a signal.
    std::set<pid_t> starting;
    int changes = 0;
    pid_t next = pid;
    int pending = 0;
    for (;;) {
        if (next > 0)
            ::ptrace(PTRACE_SYSCALL, next, nullptr,
                     reinterpret_cast<void*>(static_cast<long>(pending)));
        pending = 0;
        int one = 0;
        next = ::waitpid(-1, &one, __WALL);
        if (next < 0) return changes;
        if (WIFEXITED(one) || WIFSIGNALED(one)) {
            traced.erase(next);
            if (next == pid) {
                status = one;
                killAll(traced);
                return changes;
            }
            next = -1; // an ended process is not resumed
            continue;
        }
        if (!WIFSTOPPED(one)) continue;
        if (!traced.contains(next)) {
            traced.insert(next);
            starting.insert(next);
        }
        const int signal = WSTOPSIG(one);
        if (signal == SIGTRAP && (one >> 16) != 0) {
            // A fork, a clone or an exec: the new process is traced from its first stop on.
            unsigned long child = 0;
            const int event = one >> 16;
            if (event != PTRACE_EVENT_EXEC &&
                ::ptrace(PTRACE_GETEVENTMSG, next, nullptr, &child) == 0 &&
                !traced.contains(static_cast<pid_t>(child))) {
                traced.insert(static_cast<pid_t>(child));
                starting.insert(static_cast<pid_t>(child));
            }
            continue;
        }
        if (signal != (SIGTRAP | 0x80)) {
            if (signal == SIGSTOP && starting.erase(next) > 0) continue;
            pending = signal; // a real signal: deliver it
            continue;
        }
        starting.erase(next);
        __ptrace_syscall_info call{};
        if (::ptrace(PTRACE_GET_SYSCALL_INFO, next, reinterpret_cast<void*>(sizeof call), &call) <=
            0)
            continue;
        if (call.op != PTRACE_SYSCALL_INFO_ENTRY ||
            !changesFiles(call, next == pid ? resultPipe : -1))
            continue;
        if (changes == killBefore) {
            killAll(traced);
            status = W_EXITCODE(0, SIGKILL);
            return changes;
        }
        ++changes;
    }
}

} // namespace

unsigned unprivilegedUserId() {
    const passwd* nobody = ::getpwnam("nobody");
    return nobody ? nobody->pw_uid : 65534;
}

ChildOutcome runInChild(const std::function<WorkResult()>& work, const ChildOptions& options) {
    ChildOutcome outcome;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        outcome.failure = "no pipe";
        return outcome;
    }
    const bool traced = options.killBefore >= 0;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        runChild(work, options, fds[1], traced);
    }
    ::close(fds[1]);
    int status = 0;
    if (traced) {
        outcome.fileChanges = traceChild(pid, options.killBefore, fds[1], status);
        if (outcome.fileChanges < 0) {
            ::close(fds[0]);
            outcome.failure = "the child cannot be traced here: the kill tests need ptrace";
            return outcome;
        }
    } else {
        ::waitpid(pid, &status, 0);
    }
    std::string bytes;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) bytes.append(buffer, n);
    ::close(fds[0]);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && !bytes.empty()) {
        outcome.finished = true;
        outcome.result = {bytes[0] == '1', bytes.substr(1)};
    } else if (WIFSIGNALED(status)) {
        if (WTERMSIG(status) != SIGKILL || !traced)
            outcome.failure = std::string("signal ") + ::strsignal(WTERMSIG(status));
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotBecomeNobody) {
        outcome.failure = "the child cannot become the user nobody";
    } else {
        outcome.failure = "exit status " + std::to_string(WEXITSTATUS(status));
    }
    return outcome;
}

} // namespace zrk::testing
