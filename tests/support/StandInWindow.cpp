/*
 * Records the requests sent to windows that a test did not make, and carries their settings
 * sections through a load and a save. StandInWindows fills the free names in the registry; a
 * request then arrives at CallForm, which logs it or passes it on as a settings load or save. Each
 * call goes to the window's own log and, when one is set, to a log shared by the whole set, which
 * keeps the order across windows.
 */
#include "support/StandInWindow.h"
#include "comms/core/CommsRequests.h"
#include "shell/core/text/NumberConversions.h"
#include "shell/core/windows/RequestCodes.h"

namespace morva {

StandInWindow::StandInWindow(const QString& name, bool ownsSection)
    : name_(name), ownsSection_(ownsSection)
{
}

void StandInWindow::Record(int code, const CallArgs& args)
{
    calls_.append(RecordedCall{name_, code, args});
    if (sharedLog_)
        sharedLog_->append(calls_.constLast());
}

QList<int> StandInWindow::Codes() const
{
    QList<int> codes;
    for (const RecordedCall& call : calls_)
        codes.append(call.code);
    return codes;
}

int StandInWindow::CallForm(int code, CallArgs& args)
{
    // These two return early because LoadSettings and SaveSettings do the recording; falling
    // through would log the request twice.
    if (ownsSection_ && code == 1) {
        LoadSettingsRequest(*this, args);
        return 0;
    }
    if (ownsSection_ && code == 2) {
        SaveSettingsRequest(*this, args);
        return 0;
    }
    Record(code, args);
    return 0;
}

void StandInWindow::LoadSettings(SettingsReader& section)
{
    // Recorded before the section is read, because restoring the position overwrites the lines it
    // applies.
    Record(1, section.Lines());
    if (ownsSection_)
        LoadSection(section);
}

void StandInWindow::SaveSettings(SettingsWriter& section)
{
    // Recorded before this window adds its lines, so the log shows the section as it was handed
    // in.
    Record(2, section.Lines());
    if (ownsSection_)
        SaveSection(section);
}

void StandInWindow::LoadSection(SettingsReader& section)
{
    // A copy of the lines as they came: afterwards an applied line reads "DONE" and its text is
    // lost.
    const CallArgs before = section.Lines();
    RestoreWindowPosition(*this, section);

    // The placement lines applied (each became "DONE") and those told as bad are passed over;
    // every other line is kept as it was.
    kept_.clear();
    // Lines count from 1 and the first empty one ends the section; nothing after it is kept.
    for (int i = 1; !before.at(i).isEmpty(); ++i) {
        if (!section.PassedOver(i)) {
            kept_.append(before.at(i));
            section.MarkUsed(i);
        }
    }
}

void StandInWindow::SaveSection(SettingsWriter& section)
{
    // Placement lines come first, then the kept lines in the order they were read.
    SaveWindowPosition(*this, section);
    for (const QString& line : kept_)
        section.AddLine(line);
}

StandInTerminal::StandInTerminal()
    : StandInWindow(QStringLiteral("frmTerminal"))
{
}

void StandInTerminal::Action(int what, const QString& port)
{
    actions_.append({what, port});
    // Any value other than 0 hides the window.
    SetVisible(what == 0);
}

StandInComms::StandInComms()
    : StandInWindow(QStringLiteral("frmComms"))
{
}

int StandInComms::CallForm(int code, CallArgs& args)
{
    // The base class logs the request first, so it is on record whether or not a downloader is
    // set.
    const int result = StandInWindow::CallForm(code, args);
    // Argument 1 is the image, argument 2 a number as text; if it cannot be rounded to an integer,
    // 0 is passed.
    if (code == CommsDownloadProgram && downloader_)
        downloader_->DownloadProgram(args.at(1).toLatin1(), RoundToInteger(Val(args.at(2))).value_or(0));
    else if (code == CommsDownloadProgram)
        downloadStatus_ = 2;
    else if (code == CommsRunBoard && downloader_)
        downloader_->RunBoard();
    return result;
}

const QStringList& StandInWindows::Names()
{
    static const QStringList names = {
        QStringLiteral("frmUV"),       QStringLiteral("frmOBQC"),    QStringLiteral("frmComms"),
        QStringLiteral("frmCompiler"), QStringLiteral("frmDataMem"), QStringLiteral("frmIOsim"),
        QStringLiteral("frmVP"),       QStringLiteral("frmTimers"),  QStringLiteral("frmDialects"),
        QStringLiteral("frmAnalog"),   QStringLiteral("frmFPoint"),  QStringLiteral("frmNVEM"),
        QStringLiteral("frmTSP"),      QStringLiteral("frmLCD"),     QStringLiteral("frmSIO"),
        QStringLiteral("frmNexlo"),    QStringLiteral("frmTerminal"),
        // Windows without a section of their own that are still shown, hidden or asked.
        QStringLiteral("frmCommandPad"), QStringLiteral("frmCommMon"), QStringLiteral("frmBoardType"),
    };
    return names;
}

namespace {

bool ownsSection(const QString& name)
{
    return name != QLatin1String("frmCommandPad") && name != QLatin1String("frmCommMon")
        && name != QLatin1String("frmBoardType");
}

} // namespace

StandInWindows::StandInWindows()
{
    for (const QString& name : Names()) {
        // A window registered earlier keeps its name, so a test makes its real windows before this
        // set.
        if (Windows().IsRegistered(name))
            continue;
        std::unique_ptr<StandInWindow> window;
        if (name == QLatin1String("frmTerminal"))
            window = std::make_unique<StandInTerminal>();
        else if (name == QLatin1String("frmComms"))
            window = std::make_unique<StandInComms>();
        else
            window = std::make_unique<StandInWindow>(name, ownsSection(name));
        window->SetSharedLog(&calls_);
        Windows().Register(name, window.get());
        windows_.push_back(std::move(window));
    }
}

StandInWindows::~StandInWindows()
{
    // Runs while the windows still exist; the registry would otherwise be left with dangling
    // pointers.
    for (const auto& window : windows_)
        Windows().Unregister(window->Name(), window.get());
}

StandInWindow* StandInWindows::Find(const QString& name) const
{
    for (const auto& window : windows_) {
        // The registry is asked too, since another window may have taken the name after this set
        // was made.
        if (window->Name() == name && Windows().Find(name) == window.get())
            return window.get();
    }
    return nullptr;
}

} // namespace morva
