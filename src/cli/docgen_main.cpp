// Writes the manual page and the shell completions of zrk, read off its verb table, into the
// files named on the command line: zrk_docgen MAN BASH ZSH. The build runs it, so that neither
// can name an option zrk does not take, or miss one it does.
#include <fstream>
#include <iostream>

#include "cli/verb_docs.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: zrk_docgen MAN BASH ZSH\n";
        return 1;
    }
    const std::string texts[] = {zrk::cli::manPage(), zrk::cli::bashCompletion(),
                                 zrk::cli::zshCompletion()};
    for (int i = 0; i < 3; ++i) {
        std::ofstream file(argv[i + 1], std::ios::binary);
        file << texts[i];
        file.close();
        if (!file) {
            std::cerr << "zrk_docgen: cannot write " << argv[i + 1] << '\n';
            return 1;
        }
    }
    return 0;
}
