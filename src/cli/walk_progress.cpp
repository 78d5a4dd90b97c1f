/*
 * Counts walked files and keeps one rewritable terminal line, wiped before a message or on
 * destruction so that other output starts on a clean line.
 */
#include "cli/walk_progress.h"

#include <iostream>
#include <unistd.h>

namespace zrk::cli {

WalkProgressUi::WalkProgressUi(std::ostream& err)
    : ConsoleUi(err), err_(err), terminal_(&err == &std::cerr && ::isatty(2) == 1) {}

WalkProgressUi::~WalkProgressUi() {
    clearLine();
}

void WalkProgressUi::clearLine() {
    if (!lineShown_) return;
    err_ << "\r\x1b[K" << std::flush;
    lineShown_ = false;
}

void WalkProgressUi::message(const std::string& text) {
    clearLine();
    ConsoleUi::message(text);
}

void WalkProgressUi::processEvents() {
    ++files_;
    if (!terminal_ || files_ % 200 != 0) return;
    // Reached at 200, 400 and so on; the trailing erase removes leftovers of a longer earlier
    // text.
    err_ << '\r' << (progressText ? progressText() : std::to_string(files_) + " files") << "\x1b[K"
         << std::flush;
    lineShown_ = true;
}

} // namespace zrk::cli
