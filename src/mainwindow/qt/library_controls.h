#pragma once

#include <QRect>
#include <string>

#include "record/library.h"
#include "record/library_build.h"

class QPlainTextEdit;
class QProgressBar;
class QToolButton;

namespace zrk {

class AreaHost;
class Session;

// The position library in the main window: the Library menu, the creation with its gauge and
// report, the loading window, the "LibHit" button and the Hit List. It owns the library the
// session and the opening tree read; the hits of the position on the board are looked up at every
// redraw unless Library | Ignore is checked, which a creation or a load clears again.
class LibraryControls {
public:
    LibraryControls(AreaHost& window, Session& session) : window_(window), session_(session) {}
    LibraryControls(const LibraryControls&) = delete;
    LibraryControls& operator=(const LibraryControls&) = delete;

    void createMenus();
    // The "LibHit" button right of the tool bar's buttons, the gauge and the report; the session
    // is given the library.
    void createControls();
    // False until createControls: the window's layout waits for them.
    bool created() const { return LibraryReport != nullptr; }
    void place(QRect gauge, QRect report);

    void Create1Click();
    void Load1Click();
    void LoadonStartup1Click();
    void Ignore1Click();
    void LibHitClick();
    // Fills the Hit List for the position on the board and shows the "LibHit" button when the
    // position has hits.
    void lookupHits();
    // The "LibHit" button goes until the next lookup shows it.
    void hideHitButton();
    // Opens the game of a hit at the node of the hit (a click in the Hit List).
    void openHit(const std::string& path, NodeId node);
    PositionLibrary& library() { return library_; }
    int analysisDepth() const { return analysisDepth_; }

private:
    void syncLibraryChecks();

    AreaHost& window_;
    Session& session_;
    PositionLibrary library_;
    int analysisDepth_ = kDefaultAnalysisDepth;
    bool ignoreHits_ = false;
    QToolButton* LibHit = nullptr;
    QProgressBar* LibGauge = nullptr;
    // The creation report: the games left out.
    QPlainTextEdit* LibraryReport = nullptr;
};

} // namespace zrk
