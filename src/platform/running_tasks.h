#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zrk {

// The programs running on the machine, each by its module name (the name of its program file,
// as the system lists it). One name per running program; a program started twice is there twice.
class RunningTasks {
public:
    virtual ~RunningTasks() = default;
    virtual std::vector<std::string> moduleNames() const = 0;
};

// The system's process list under /proc (or a directory laid out like it): every numbered
// directory is a process and its comm file holds the module name. Kernel threads, whose command
// line is empty, are not programs and are left out, as are processes that end while the list is
// read.
class ProcRunningTasks : public RunningTasks {
public:
    explicit ProcRunningTasks(std::string root = "/proc") : root_(std::move(root)) {}
    std::vector<std::string> moduleNames() const override;

private:
    std::string root_;
};

// The other programs, for the "Other Tasks" list: every module name but this program's own,
// sorted without regard to letter case.
std::vector<std::string> otherTaskNames(std::vector<std::string> names, std::string_view ownModule);

} // namespace zrk
