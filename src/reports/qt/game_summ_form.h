#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/clipboard.h"
#include "platform/qt/qt_dialog.h"
#include "reports/games_summary.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace zrk {

class Session;

// "Games Summary --> Clipboard": the ticked header fields of every game file, one line a game,
// to the clipboard. The walk is collectSummary's; the window only reads the boxes and shows the
// text.
class TGameSummForm : public TDialog {
    Q_OBJECT
public:
    TGameSummForm(Clipboard& clipboard, QWidget* parent = nullptr);

    static constexpr int kHelpTopic = 32;

    // What Perform works on: the session (its Ui, its fileName), the directory walked, and the
    // question about the game in progress.
    void prepare(Session& session, const std::string& directory, std::function<bool()> offerSave);

    SummaryChoice choice() const;

    std::array<QCheckBox*, kSummaryFields> boxes; // CheckBox1 .. CheckBox8
    QCheckBox* MeOnly;
    QPushButton* Perform;
    QPlainTextEdit* Memo1;
    QLabel* Label1;
    QPushButton* CloseBtn;

public slots:
    void FormActivate();
    void PerformClick();
    void CloseClick();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    Clipboard& clipboard_;
    Session* session_ = nullptr;
    std::string directory_;
    std::function<bool()> offerSave_;
    bool running_ = false;
};

} // namespace zrk
