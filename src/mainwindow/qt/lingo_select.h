#pragma once

#include <array>
#include <optional>

#include "platform/qt/qt_dialog.h"
#include "rules/notation.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace zrk {

// The language of the piece letters: a click on a language closes the window with it chosen; the
// arrow keys move the choice and Enter or OK takes it. Esc, Cancel or closing the window chooses
// nothing, and so does a click beside the languages.
class TLingoSelect : public TDialog {
    Q_OBJECT

public:
    explicit TLingoSelect(QWidget* parent = nullptr);

    // The language checked when the window opens. Forgets the previous choice.
    void setLanguage(Language language);
    // The language clicked, nothing when the window was closed without a click.
    std::optional<Language> chosen() const { return chosen_; }

    static constexpr int kHelpTopic = 22;

    QGroupBox* Group;
    // English, Español, Français, Deutsch, in the order of Language.
    std::array<QRadioButton*, 4> languageButtons{};

    QPushButton* OKBtn;
    QPushButton* CancelBtn;

public slots:
    void GroupClick(int index);
    void OKBtnClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QButtonGroup* buttons_;
    std::optional<Language> chosen_;
};

} // namespace zrk
