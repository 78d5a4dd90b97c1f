// The legal-move lists are the program's hot path: every move entered, every replayed game, every
// import and every library position goes through them.
#include <benchmark/benchmark.h>

#include <vector>

#include "rules/fen.h"
#include "rules/movegen.h"
#include "rules/notation.h"

namespace {

using namespace zrk;

// Openings, middle games and endings, with castling, en passant and promotions among them.
const char* const kPositions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "rnbqkb1r/pp2pppp/3p1n2/8/3NP3/8/PPP2PPP/RNBQKB1R w KQkq - 1 5",
    "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "2rq1rk1/pp1bppbp/2np1np1/8/3NP3/1BN1BP2/PPPQ2PP/2KR3R b - - 0 11",
    "r1b2rk1/2q1bppp/p2p1n2/np2p3/3PP3/5N1P/PPBN1PP1/R1BQR1K1 w - - 0 13",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "8/8/4k3/3p4/3P4/4K3/8/8 w - - 0 1",
    "8/5pk1/6p1/8/4P3/6P1/5PK1/3r4 w - - 0 40",
    "6k1/5ppp/8/8/8/8/1Q3PPP/6K1 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
};

// Reads every entry of kPositions into a Position, keeping the table's order, which the perft
// benchmarks rely on when they pick a position by its index.
std::vector<Position> positions() {
    std::vector<Position> all;
    for (const char* text : kPositions) {
        // The result is dereferenced below without a test, so each text in kPositions must be a
        // FEN that readFen accepts.
        const FenResult fen = readFen(text);
        Position position;
        // The setup holds a pointer to the board inside fen, so fen has to stay alive until
        // resetPosition has run.
        StartSetup start{true, &fen.position->board, fen.position->whiteToMove,
                         fen.position->castlingLost, fen.position->enPassantFile};
        resetPosition(position, start);
        all.push_back(position);
    }
    return all;
}

// Times the legal moves together with their short forms. The positions and both lists are made
// before the loop, so setting them up is not timed.
void LegalMovesWithShortForms(benchmark::State& state) {
    const std::vector<Position> all = positions();
    LegalMoveList list;
    ShortMoveList shortList;
    for (auto _ : state) {
        for (const Position& position : all) {
            buildMoveLists(position, {}, list, shortList);
            benchmark::DoNotOptimize(shortList.data());
        }
    }
    // One iteration covers the whole set, so the rate reads as positions per second: with 12
    // positions, 1000 iterations count as 12000 items.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(all.size()));
}
BENCHMARK(LegalMovesWithShortForms);

// Runs over the same positions as LegalMovesWithShortForms, so the gap between the two rates shows
// what the short forms cost.
void LegalMovesWithoutShortForms(benchmark::State& state) {
    const std::vector<Position> all = positions();
    LegalMoveList list;
    for (auto _ : state) {
        for (const Position& position : all) {
            buildLegalMoveList(position, {}, list);
            benchmark::DoNotOptimize(list.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(all.size()));
}
BENCHMARK(LegalMovesWithoutShortForms);

void PerftFiveFromTheStart(benchmark::State& state) {
    const Position start = positions().front();
    std::uint64_t leaves = 0;
    for (auto _ : state) {
        leaves = perft(start, 5);
        benchmark::DoNotOptimize(leaves);
    }
    // leaves is overwritten on each pass, not summed, so the counter itself multiplies by the
    // iterations before dividing by the time: 1000 leaves, 10 iterations and 2 seconds give 5000
    // per second.
    state.counters["leaves_per_second"] = benchmark::Counter(
        static_cast<double>(leaves), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(PerftFiveFromTheStart)->Unit(benchmark::kMillisecond);

void PerftFourFromKiwipete(benchmark::State& state) {
    // Index 3 is the fourth entry of kPositions; inserting a position ahead of it would silently
    // change what is measured here.
    const Position kiwipete = positions()[3];
    std::uint64_t leaves = 0;
    for (auto _ : state) {
        leaves = perft(kiwipete, 4);
        benchmark::DoNotOptimize(leaves);
    }
    state.counters["leaves_per_second"] = benchmark::Counter(
        static_cast<double>(leaves), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(PerftFourFromKiwipete)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
