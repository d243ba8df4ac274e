#pragma once
// The main window's requests as other windows send them, the notices the simulator sends it,
// and the not-simulated banner's counting.
#include <QString>

namespace morva {

// The main window's name: its registration, its object name and its settings section's owner.
inline const QString MainWindowName = QStringLiteral("frmMDI");
inline const QString MainWindowSettingsSection = QStringLiteral("[EDITOR]");
// A section that older files hold, read by nothing and not written back.
inline const QString OldMainWindowSettingsSection = QStringLiteral("[MDI]");

// Request codes of frmMDI.CallForm. Any other code does nothing and answers 0.
enum MainWindowRequest : int {
    MdiLoadSettings = 1,          // the arguments are [EDITOR], read
    MdiSaveSettings = 2,          // the arguments become [EDITOR], written
    MdiLinkStateChanged = 3,      // args(1): 0 disconnected, 1 board running, 2 connected and stopped
    MdiNewDocument = 8,           // File > New
    MdiOpenTutorialFile = 9,      // args(1) path, opened read-only and not closable; -1 when opened
    MdiOpenFileReadWrite = 10,    // args(1) path, opened without mini tutorials; -1 when opened
    MdiShowNotSimulatedBanner = 11, // args(1) the mnemonic
    MdiShowNotInBoardBanner = 12,
    MdiHideNotInBoardBanner = 13,
    MdiForwardShortcutKey = 20,   // args(1) key code, args(2) shift state: to the current editor window; 1 when it ran a command
};

inline const QString NotSimulatedCaption = QStringLiteral("Instruction not simulated");
inline const QString NotInBoardCaption =
    QStringLiteral("Simulating in Morva/PC. NOT running in board. CTRL+F12 to transfer to board");
inline const QString NoIONoticeText =
    QStringLiteral("The IO window is being supressed to prevent a crash in debug mode. See Command$ switch /NoIO");

// What the simulator's instructions and runs tell the main window; the main window answers them
// and app/ hands it over with the simulator's ports.
class MainWindowNotices {
public:
    virtual ~MainWindowNotices() = default;
    // The executor met an instruction that it accepts but does not simulate: the banner names it.
    virtual void ReportNotSimulated(const QString& mnemonic) = 0;
    // True: the not-in-board banner shows while a board is connected and stopped; false hides it.
    virtual void ShowNotInBoard(bool show) = 0;
};

// The box shown instead of the I/O window when the command line holds "/NoIO".
void ShowNoIONotice();
// -1 for -1 and for 65535 (a dialect that arrived as an unsigned 16-bit number), else d.
qint64 NormaliseDialect(qint64 d);

// The not-simulated banner: an "F" event shows it with the mnemonic that follows for 15 ticks
// of the 100 ms timer, a "T" event is one tick, and the tick after the 15th hides it.
class NotSimulatedBanner {
public:
    static constexpr int ShowTicks = 15;

    void Event(const QString& event);
    bool Visible() const { return visible_; }
    QString Caption() const { return caption_; }
    int Ticks() const { return ticks_; }

private:
    int ticks_ = 0;
    bool visible_ = false;
    QString caption_ = NotSimulatedCaption;
};

} // namespace morva
