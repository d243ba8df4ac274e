/*
 * Builds a fixed-size, read-only-by-nature list window from SecretsText and keeps at most one such
 * window per process, held by a guarded static pointer in ShowSecrets.
 */
#include "shell/ui/frmSecrets.h"
#include "shell/core/startup/CommandLineSwitches.h"
#include "shell/core/windows/Twips.h"
#include "shell/ui/WindowHelpers.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace morva {

frmSecrets::frmSecrets(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , Secrets(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("frmSecrets"));
    setWindowTitle(QStringLiteral("Secrets"));
    setFixedSize(TwipsToPixels(6855), TwipsToPixels(4140));

    Secrets->setObjectName(QStringLiteral("Secrets"));
    // "Fixedsys" where it is installed, else the system's fixed-pitch font.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Families are tried in this order, and the system font's own name is read before the list
    // replaces it.
    fixed.setFamilies({QStringLiteral("Fixedsys"), fixed.family()});
    fixed.setPointSize(9);
    Secrets->setFont(fixed);
    Secrets->setLineWrapMode(QPlainTextEdit::NoWrap);
    Secrets->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Secrets->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Secrets);

    // The load handler: centred, and the list of switches.
    CentreForm(this);
    Secrets->setPlainText(QString(SecretsText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

frmSecrets* ShowSecrets()
{
    // The window deletes itself when closed, which sets this QPointer back to null, so the next
    // call builds a new window instead of touching a dead one. Callers must not delete the result
    // or keep it past the close.
    static QPointer<frmSecrets> window;
    if (!window) {
        window = new frmSecrets;
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace morva
