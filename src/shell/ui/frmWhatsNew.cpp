/*
 * Asks whether to open the download page and acts on the answer. Both buttons lead to finish,
 * which first stores the "Don't ask again" choice, then opens the page for Yes, then closes the
 * dialog. The version shown and the stored choice both live in the shared shell state.
 */
#include "shell/ui/frmWhatsNew.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/services/MakerSite.h"
#include "shell/core/services/VersionCheck.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/startup/Folders.h"
#include "shell/ui/WindowHelpers.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace morva {

frmWhatsNew::frmWhatsNew(QWidget* parent)
    : QDialog(parent)
    , label1_(new QLabel(this))
    , cmdYes_(new QPushButton(QStringLiteral("Yes"), this))
    , cmdNo_(new QPushButton(QStringLiteral("No"), this))
    , chkDontAsk_(new QCheckBox(QStringLiteral("Don't ask again"), this))
{
    setObjectName(QStringLiteral("frmWhatsNew"));
    setWindowTitle(QStringLiteral("What's New?"));
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setWordWrap(true);
    label1_->setText(QStringLiteral("Would you like to see what's new in this version? (Requires you to be online to the "
                                    "Internet). This is version ")
                     + State().shell.VersionText);
    cmdYes_->setObjectName(QStringLiteral("cmdYes"));
    cmdNo_->setObjectName(QStringLiteral("cmdNo"));
    chkDontAsk_->setObjectName(QStringLiteral("chkDontAsk"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkDontAsk_);
    buttons->addStretch();
    buttons->addWidget(cmdYes_);
    buttons->addWidget(cmdNo_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label1_);
    layout->addLayout(buttons);
    // The width is fixed before adjustSize, so the height is worked out for the text as wrapped at
    // 360 pixels; centring comes last because it needs the final size.
    setFixedWidth(360);

    connect(cmdYes_, &QPushButton::clicked, this, [this] { finish(true); });
    connect(cmdNo_, &QPushButton::clicked, this, [this] { finish(false); });
    adjustSize();
    CentreForm(this);
}

void frmWhatsNew::finish(bool openPage)
{
    // The choice counts with Yes and No alike and is kept as this version's text, not as a flag.
    // Closing by the window frame bypasses finish and stores nothing.
    if (chkDontAsk_->isChecked())
        State().shell.ShowWhatsNew = State().shell.VersionText;
    if (openPage) {
        const QUrl page = DownloadPageUrl();
        // The log line is written only when ReportNoMakerSite returns false; either way the dialog
        // still closes.
        if (page.isEmpty()) {
            if (!ReportNoMakerSite(QStringLiteral("download page")))
                WriteStartupLog(QStringLiteral("Download page not opened: the web site address is not usable"));
        } else {
            ShellOpen(page.toString(), this);
        }
    }
    close();
}

} // namespace morva
