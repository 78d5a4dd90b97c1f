#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/verb_options.h"

extern char** environ;

namespace zrk::cli {

namespace {

namespace fs = std::filesystem;

// Painting the PDF needs Qt's GUI libraries, which would cost every other verb their loading
// time at start-up; so the painting is done by the program zrk-print, which zrk runs for the
// verb. It is looked for beside the running zrk (the build directory), then in the libexec
// directory of the installation zrk runs from, never along PATH.
std::optional<fs::path> printProgram() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    const fs::path dir = self.parent_path();
    for (const fs::path& candidate :
         {dir / "zrk-print", dir / ZRK_LIBEXEC_FROM_BIN / "zrkchess" / "zrk-print"})
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    return std::nullopt;
}

// zrk-print takes the game file, the PDF file and --diagram at fixed places, so a name of any
// bytes (a leading '-', an empty one) reaches it as it was given.
std::vector<std::string> printArguments(const fs::path& program, const PrintRequest& request) {
    std::vector<std::string> args = {program.string(), request.path, request.pdf};
    if (request.diagram) args.push_back("--diagram");
    return args;
}

void closeBoth(int fds[2]) {
    ::close(fds[0]);
    ::close(fds[1]);
}

// Copies what the child writes on its two pipes to out and err until both are closed.
void passOn(int outFd, int errFd, std::ostream& out, std::ostream& err) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::ostream* streams[2] = {&out, &err};
    char buffer[8192];
    int open = 2;
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n > 0) {
                streams[i]->write(buffer, n);
                streams[i]->flush();
                continue;
            }
            ::close(fds[i].fd);
            fds[i].fd = -1;
            --open;
        }
    }
    for (const pollfd& fd : fds)
        if (fd.fd >= 0) ::close(fd.fd);
}

// Runs the program with the arguments, its standard output and error passed on to out and err;
// returns its exit status.
int runPrintProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    int outPipe[2], errPipe[2];
    if (::pipe2(outPipe, O_CLOEXEC) != 0) {
        err << "zrk: cannot run " << args[0] << ": " << std::strerror(errno) << '\n';
        return 1;
    }
    if (::pipe2(errPipe, O_CLOEXEC) != 0) {
        err << "zrk: cannot run " << args[0] << ": " << std::strerror(errno) << '\n';
        closeBoth(outPipe);
        return 1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned =
        ::posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    if (spawned != 0) {
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        err << "zrk: cannot run " << args[0] << ": " << std::strerror(spawned) << '\n';
        return 1;
    }
    passOn(outPipe[0], errPipe[0], out, err);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) {
            err << "zrk: lost " << args[0] << ": " << std::strerror(errno) << '\n';
            return 1;
        }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    err << "zrk: " << args[0] << " ended on signal " << WTERMSIG(status) << " ("
        << ::strsignal(WTERMSIG(status)) << ")\n";
    return 1;
}

} // namespace

// zrk print FILE.zrk --pdf OUT.pdf [--diagram]: the printout of the game, as the window's print
// command lays it out, in a PDF file of A4 pages, painted by zrk-print.
VerbWork printCommand(CLI::App& app) {
    auto request = declarePrintOptions(app);
    return [request](std::ostream& out, std::ostream& err) {
        const std::optional<fs::path> program = printProgram();
        if (!program) {
            err << "zrk: printing needs the build with windows (ZRK_WINDOWS=ON)\n";
            return 1;
        }
        return runPrintProgram(printArguments(*program, *request), out, err);
    };
}

} // namespace zrk::cli
