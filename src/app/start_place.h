#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui.h"

namespace zrk {

// Asks for the collection's folder, proposing one; nothing when the user cancels.
using AskCollectionFolder = std::function<std::optional<std::string>(const std::string& proposed)>;

// The folder dialog that asks: it opens at the proposed folder, made for the question and removed
// again when another is chosen and it was left empty.
std::optional<std::string> askCollectionFolderInDialog(const std::string& proposed);

// Moves the process into the directory the program works in (see decideStartDirectory), with
// the collection used last remembered below the user's configuration directory. A game file
// named relative to the directory of the start is made absolute first. Returns the exit status
// when the program is to end here: 0 when the user cancelled the question for the collection's
// folder, 1 when the folder cannot be entered.
std::optional<int> enterStartDirectory(std::vector<std::string>& arguments, Ui& ui,
                                       const AskCollectionFolder& ask);

} // namespace zrk
