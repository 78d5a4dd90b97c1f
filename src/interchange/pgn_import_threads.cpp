/*
 * Spreads the import of games over worker threads and hands the outcomes back in the order the
 * games were added. add fills a batch, submit queues it for the workers, and run works through it
 * with a session of the worker's own. Finished batches are reported from inside add and finish, on
 * the caller's thread. The queues, the done marks and the stop and waiting flags are shared under
 * mutex_. finish has to be called after the last game, or a part-filled batch is never worked on.
 */
#include "interchange/pgn_import_threads.h"

#include <utility>

#include "platform/quiet_ui.h"

namespace zrk {

namespace {

// Games handed to a worker at a time, and batches in flight for each worker.
constexpr size_t kBatchGames = 16;
constexpr size_t kBatchesPerWorker = 4;

// A worker's Ui: its messages wait for the game's turn, and it answers questions as QuietUi.
class HeldMessagesUi : public QuietUi {
public:
    void message(const std::string& text) override { held_.push_back(text); }
    // Leaves the list empty, so that one game's messages do not turn up under the next.
    std::vector<std::string> take() { return std::exchange(held_, {}); }

private:
    std::vector<std::string> held_;
};

} // namespace

// A thread count below 1 gives one worker. With 3 threads the window is 12 batches, or 192 games.
ThreadedGameImport::ThreadedGameImport(const Session& model, int threads, Work work, Report report)
    : settings_(model.settings), style_(model.style()),
      orientation_(model.orientation()), modes_{.quiet = model.quiet(),
                                                .deferSync = model.defersSync(),
                                                .hiddenFolder = model.writesHiddenFolder()},
      saveConvertedGames_(model.savesConvertedGames()), work_(std::move(work)),
      report_(std::move(report)), filling_(std::make_unique<Batch>()),
      window_(kBatchesPerWorker * static_cast<size_t>(threads > 1 ? threads : 1)) {
    for (int k = 0; k < (threads > 1 ? threads : 1); ++k) threads_.emplace_back([this] { run(); });
}

// Batches already started are worked to their end but not reported. Joining here keeps order_,
// which owns them, alive until no worker uses them.
ThreadedGameImport::~ThreadedGameImport() {
    {
        const std::lock_guard lock(mutex_);
        todo_.clear(); // games nobody has started are left alone
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void ThreadedGameImport::add(int number, const ScannedGame* scanned) {
    Job& job = filling_->jobs.emplace_back();
    job.outcome.game.number = number;
    if (scanned) {
        job.scanned = true;
        job.game = *scanned;
    }
    if (filling_->jobs.size() >= kBatchGames) submit();
}

void ThreadedGameImport::finish() {
    submit();
    reportDone(Wait::ForAll);
}

void ThreadedGameImport::submit() {
    if (!filling_->jobs.empty()) {
        {
            const std::lock_guard lock(mutex_);
            // The plain pointer is taken before filling_ is exchanged; the other way round the
            // workers would get the new, empty batch.
            todo_.push_back(filling_.get());
            order_.push_back(std::exchange(filling_, std::make_unique<Batch>()));
        }
        wake_.notify_one();
    }
    reportDone(Wait::ForRoom);
}

// Only the front batch is ever taken, which keeps the order. report_ runs with the mutex released,
// so workers go on meanwhile. Wait::ForRoom blocks for one batch at most, and only when the window
// is full.
void ThreadedGameImport::reportDone(Wait wait) {
    for (;;) {
        std::unique_ptr<Batch> batch;
        {
            std::unique_lock lock(mutex_);
            if (order_.empty()) return;
            if (!order_.front()->done) {
                if (wait == Wait::None || (wait == Wait::ForRoom && order_.size() < window_))
                    return;
                waiting_ = true;
                done_.wait(lock, [this] { return order_.front()->done; });
                waiting_ = false;
            }
            batch = std::move(order_.front());
            order_.pop_front();
        }
        for (Job& job : batch->jobs) report_(job.outcome);
        // Room was made: the rest is reported only as far as it is done.
        if (wait == Wait::ForRoom) wait = Wait::None;
    }
}

void ThreadedGameImport::run() {
    HeldMessagesUi ui;
    Session session(ui);
    session.settings = settings_;
    session.setStyle(style_);
    session.setOrientation(orientation_);
    session.setSaveConvertedGames(saveConvertedGames_);
    const Session::ModeScope modes(session, modes_);
    for (;;) {
        Batch* batch = nullptr;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !todo_.empty(); });
            if (todo_.empty()) return;
            batch = todo_.front();
            todo_.pop_front();
        }
        for (Job& job : batch->jobs) {
            try {
                work_(session, job.outcome.game, job.scanned ? &job.game : nullptr);
            } catch (...) {
                // An exception leaving the thread's function would end the program. It is kept
                // with its game, and the batch goes on.
                job.outcome.failure = std::current_exception();
            }
            job.outcome.messages = ui.take();
            job.game = {}; // its text is not needed any more
        }
        const std::lock_guard lock(mutex_);
        batch->done = true;
        // A later batch wakes nobody, since the reporting thread waits for the front one alone.
        if (waiting_ && order_.front().get() == batch) done_.notify_one();
    }
}

} // namespace zrk
