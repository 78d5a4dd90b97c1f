#pragma once

namespace zrk {

class AreaHost;
class Session;

// Move | Auto play: the Game line replayed on the board by the main window's timer, from the
// start of the game, while the auto play window is open. The latest moves are shown in place of
// the list meanwhile; when the run ends, by Cancel or at the end of the Game line, the list comes
// back and the latest moves are shown as they were before.
class AutoPlayArea {
public:
    AutoPlayArea(AreaHost& window, Session& session) : window_(window), session_(session) {}
    AutoPlayArea(const AutoPlayArea&) = delete;
    AutoPlayArea& operator=(const AutoPlayArea&) = delete;

    void createMenus();
    // The auto play window's interval and pause reach the running replay.
    void connectDialog();

    void AutoplayClick();
    // Starts the timer replaying Game moves at this interval.
    void start(int intervalMs);
    // A tick of the window's timer: the next Game move while the replay runs and is not paused.
    void timerTick();
    // One tick of the running auto play: the next Game move, or the end of the run.
    void tick();
    void stop();
    bool autoPlaying() const { return autoPlaying_; }

private:
    AreaHost& window_;
    Session& session_;
    bool autoPlaying_ = false;
    bool timerSuspended_ = false;
    bool lastFewBeforeAutoPlay_ = false;
    // Set while a tick runs, so that a tick that comes while the previous one shows a message
    // box does nothing.
    bool inAutoPlayTick_ = false;
};

} // namespace zrk
