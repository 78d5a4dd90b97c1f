#pragma once

#include <functional>
#include <string>

namespace zrk {

class Session;

// What a step of a walk over the collection tells the walk.
enum class WalkStep { Continue, Stop };

// Runs the action for every game file (a name ending in .zrk, in any letter case) of the
// directory and then, recursively, of its subdirectories whose names do not begin with a dot:
// the files of a directory first, in name order, then its subdirectories in name order, so a walk
// gives the same order on every run. Symbolic links are not followed and no directory is visited
// twice, so a link loop cannot hang the walk. Pending window events run between files through
// processEvents, so a gauge moves and a Cancel button is noticed; an action returning Stop ends
// the walk. Returns the number of files the action was run for.
long forEachGameFile(const std::string& directory,
                     const std::function<WalkStep(const std::string& path)>& action,
                     const std::function<void()>& processEvents = {});

// The same over the session's collection, with the tree's fileName set to each file's path
// before its action, as the readers expect; the game's own fileName is put back afterwards in
// every case, an exception included.
long forEachGameFile(Session& session, const std::string& directory,
                     const std::function<WalkStep(const std::string& path)>& action);

} // namespace zrk
