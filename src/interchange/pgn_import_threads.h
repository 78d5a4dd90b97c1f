#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "interchange/pgn_range_import.h"

namespace zrk {

// What became of one game of a range import on a worker thread.
struct ThreadedGameOutcome {
    RangeGameReport game;
    std::vector<std::string> messages; // the game's messages, held back until its turn
    std::exception_ptr failure;        // what its import threw, to be thrown again in its turn
};

// The games of a range import spread over worker threads. The calling thread cuts the games out
// of the file and hands them over in order with add(); each worker imports and writes them with
// a session of its own, and the calling thread is given back what became of each game in the
// order they were added, so whoever reads the reports cannot tell that several threads did the
// work. The workers' sessions start with the settings, notation, board view and modes of the
// session given, copied when the import starts; the games go over in batches, so a worker is
// woken for a batch and not for each game, and at most a fixed number of batches is in flight,
// so memory stays small however many games the file holds.
class ThreadedGameImport {
public:
    // Imports and writes one game in a worker's session; game.number is set.
    using Work =
        std::function<void(Session& worker, RangeGameReport& game, const ScannedGame* scanned)>;
    // Called on the adding thread for each game, in order. It may throw: the workers then stop
    // after the batches they hold.
    using Report = std::function<void(ThreadedGameOutcome& outcome)>;

    ThreadedGameImport(const Session& model, int threads, Work work, Report report);
    ThreadedGameImport(const ThreadedGameImport&) = delete;
    ThreadedGameImport& operator=(const ThreadedGameImport&) = delete;
    ~ThreadedGameImport();

    // Hands game number over (scanned is null when the game is read from the file by number),
    // and reports the games before it that are done; waits while too many are in flight.
    void add(int number, const ScannedGame* scanned);
    // Reports every game still to be reported.
    void finish();

private:
    struct Job {
        ThreadedGameOutcome outcome;
        bool scanned = false;
        ScannedGame game;
    };
    struct Batch {
        std::vector<Job> jobs;
        bool done = false;
    };
    enum class Wait { None, ForRoom, ForAll };

    void submit();
    void reportDone(Wait wait);
    void run();

    // Copied from the model session before any worker starts.
    Settings settings_;
    NotationStyle style_;
    ViewOrientation orientation_;
    Session::Modes modes_;
    bool saveConvertedGames_;

    Work work_;
    Report report_;
    std::unique_ptr<Batch> filling_;
    size_t window_; // the batches in flight at most

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<std::unique_ptr<Batch>> order_; // handed over and not yet reported, in order
    std::deque<Batch*> todo_;                  // handed over and not yet taken by a worker
    bool waiting_ = false;                     // the adding thread waits for order_.front()
    bool stop_ = false;
    std::vector<std::thread> threads_; // last: they start once the rest is there
};

} // namespace zrk
