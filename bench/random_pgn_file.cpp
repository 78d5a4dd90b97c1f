// Writes the import benchmark's random games to a PGN file, for timing whole processes on the
// same games (zrk import, or another program's import beside it):
//   ./build/bench/random_pgn_file games.pgn 10000
// The games and their order are those of pgn_import_bench: the same seed, each game followed by
// an empty line.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>

#include "interchange/random_pgn_games.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: random_pgn_file FILE.pgn [GAMES]\n";
        return 2;
    }
    const long games = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 10000;
    if (games < 1) {
        std::cerr << "random_pgn_file: GAMES must be a number above 0\n";
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    std::mt19937 rng(20240501);
    for (long i = 0; i < games; ++i)
        out << zrk::testing::randomPgnGame(rng, 76 + static_cast<int>(rng() % 9)).text << "\r\n";
    out.close();
    if (!out) {
        std::cerr << "random_pgn_file: cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
