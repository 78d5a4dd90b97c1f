// The analysis document of the longest game a file can hold, and the merge of two long games.
#include <benchmark/benchmark.h>

#include "long_game.h"
#include "record/merge.h"
#include "reports/analysis_document.h"

namespace zrk {
namespace {

void loadGame(Session& session, const std::string& bytes) {
    session.tree.fileName = "bench.zrk";
    if (!restoreGameFromBytes(session, bytes, false)) throw FatalError("bench: unreadable game");
}

void BM_AnalysisRows(benchmark::State& state) {
    const std::string bytes = bench::gameFile(kMaxNodeId);
    testing::FakeUi ui;
    Session session(ui);
    loadGame(session, bytes);
    prepareAnalysis(session.tree);
    for (auto _ : state) {
        const AnalysisDocument document = buildAnalysis(
            session.tree, session.style(), AnalysisOptions{}, session.tree.currentNode);
        benchmark::DoNotOptimize(document.rows.data());
    }
    state.SetItemsProcessed(state.iterations() * session.tree.nodesInUse);
}
BENCHMARK(BM_AnalysisRows)->Unit(benchmark::kMillisecond);

// Two games of 16,000 nodes: the same moves (every line is matched and nothing added), and
// the first half of it receiving the second half.
void BM_MergeTrees(benchmark::State& state) {
    const std::string whole = bench::gameFile(16000);
    const std::string half = bench::gameFile(state.range(0) ? 8000 : 16000);
    testing::FakeUi ui;
    for (auto _ : state) {
        state.PauseTiming();
        Session a(ui), b(ui);
        loadGame(a, half);
        loadGame(b, whole);
        state.ResumeTiming();
        benchmark::DoNotOptimize(mergedNodeCount(a.tree, b.tree));
        benchmark::DoNotOptimize(mergeTrees(a.tree, b.tree));
    }
}
BENCHMARK(BM_MergeTrees)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zrk

BENCHMARK_MAIN();
