#pragma once

#include <memory>

#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_row_table.h"
#include "record/session.h"
#include "reports/analysis_document.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;

namespace zrk {

// "Game & Analysis": the whole tree of the current game as a table, one row per move, with the
// columns the boxes of "Included with moves :-" ask for. The rows come from buildAnalysis; the
// window shows them, copies the selected rows to the clipboard and hands back the node of a
// double-clicked row, which the main window then goes to.
class Tdoc : public TDialog {
    Q_OBJECT

public:
    Tdoc(Clipboard& clipboard, Ui& ui, QWidget* parent = nullptr);
    ~Tdoc() override;

    // Opening: orders the variations, numbers the rings, remembers the current node and builds
    // the document. The session is used until the window closes.
    void FormActivate(Session& session);
    // The node of the row double-clicked, or null when the window was closed otherwise.
    GameNode* chosen() const { return chosen_; }
    const AnalysisDocument& document() const { return document_; }
    AnalysisOptions options() const;
    // Where the pasted text also goes, when there is an e-mail window.
    void setEmailWindow(EmailWindow* email) { email_ = email; }

    static constexpr int kHelpTopic = 18;

    QTableView* DocGrid;
    QGroupBox* OptionsPanel;
    QCheckBox* IncDates;
    QCheckBox* IncVariations;
    QCheckBox* IncComments;
    QCheckBox* IncInternational;
    QCheckBox* ElapsedOption;
    QPushButton* TheLot;
    QPushButton* TextClip;
    QPushButton* CloseBtn;
    QPushButton* HelpBtn;

public slots:
    void rebuild();
    void IncInternationalClick();
    void TheLotClick();
    void TextClipClick();
    void DocGridDblClick();
    void CloseBtnClick();

private:
    Clipboard& clipboard_;
    Ui& ui_;
    EmailWindow* email_ = nullptr;
    Session* session_ = nullptr;
    GameNode* remembered_ = nullptr;
    GameNode* chosen_ = nullptr;
    AnalysisDocument document_;
    // Selected cells are drawn without their highlight while the rows are copied.
    bool copying_ = false;
    std::unique_ptr<RowsModel<AnalysisRow>> model_; // the document's rows as the grid reads them
};

} // namespace zrk
