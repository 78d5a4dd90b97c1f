/*
 * Builds the About dialog in code, with its labels, two buttons and layouts, and copies the
 * home-page address on request. The OK button closes the box through accept, while the copy button
 * leaves it open and answers with a beep.
 */
#include "mainwindow/qt/about_box.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "mainwindow/home_page.h"

namespace zrk {

// The clipboard and the Ui are kept as references, so both must outlive the box; the e-mail window
// is a pointer and may be null. Widgets made here have the dialog as parent, which deletes them.
TAboutBox::TAboutBox(Clipboard& clipboard, Ui& ui, EmailWindow* email, QWidget* parent)
    : TDialog(kHelpTopic, parent), clipboard_(clipboard), ui_(ui), email_(email) {
    setObjectName("TAboutBox");
    setWindowTitle("About ZRK Chess");
    setModal(true);

    ProductName = new QLabel("ZRK Chess", this);
    ProductName->setObjectName("ProductName");
    QFont nameFont = ProductName->font();
    nameFont.setBold(true);
    // The size is relative to the label's own font, so the name stays larger than the rest
    // whatever the system font is.
    nameFont.setPointSize(nameFont.pointSize() + 4);
    ProductName->setFont(nameFont);
    auto* purpose = new QLabel("Recording and annotating chess games, above all correspondence "
                               "games.",
                               this);
    purpose->setWordWrap(true);
    VersionLabel = new QLabel(kVersionText, this);
    VersionLabel->setObjectName("VersionLabel");
    // The length is passed explicitly, so the conversion does not depend on a closing zero byte.
    HomePage = new QLabel(
        QString::fromLatin1(kHomePageAddress.data(), qsizetype(kHomePageAddress.size())), this);
    HomePage->setObjectName("HomePage");
    HomePage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    CopyAddress = new QPushButton("Copy address to clipboard", this);
    CopyAddress->setObjectName("CopyAddress");
    // Push buttons in a dialog are auto-default unless told otherwise; with this off, Enter stays
    // with OK even while the copy button has the focus.
    CopyAddress->setAutoDefault(false);
    OKButton = new QPushButton("OK", this);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);

    auto* version = new QHBoxLayout;
    version->addWidget(new QLabel("Version", this));
    version->addWidget(VersionLabel);
    version->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CopyAddress);
    buttons->addStretch();
    buttons->addWidget(OKButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ProductName);
    layout->addWidget(purpose);
    layout->addLayout(version);
    layout->addWidget(HomePage);
    layout->addLayout(buttons);

    connect(CopyAddress, &QPushButton::clicked, this, &TAboutBox::CopyAddressClick);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutBox::CopyAddressClick() {
    // email_ is read at each click, so a window handed in through setEmailWindow after
    // construction is used from then on.
    copyHomePageAddress(clipboard_, email_);
    ui_.beep(BeepKind::Default);
}

} // namespace zrk
