#pragma once

#include <QDialog>
#include <array>
#include <functional>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace zrk {

// The formats of the board picture, in the order of the Format group.
enum class BoardFormat { Bitmap = 0, Text = 1, Figurine = 2, FigurineNoBorder = 3 };

// "Copy to Clipboard": copies the current position, as its FEN text or as a picture of the
// board in the format chosen. The main window does the copying through the hooks; a hook that
// returns false keeps the window open (a translation file dialog that was cancelled).
class TMyClipboard : public QDialog {
    Q_OBJECT

public:
    explicit TMyClipboard(QWidget* parent = nullptr);

    BoardFormat format() const;

    std::function<void()> copyFen;
    std::function<bool(BoardFormat format)> copyBoard;

    static constexpr int kHelpTopic = 21;

    QPushButton* FEN;
    QPushButton* BoardClip;
    QGroupBox* Radio; // "Format"
    std::array<QRadioButton*, 4> formatButtons{};

public slots:
    void FormShow();
    void FENClick();
    void BoardClipClick();

signals:
    void helpRequested(int topic);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QButtonGroup* formats_;
};

} // namespace zrk
