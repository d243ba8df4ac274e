#pragma once
// Stand-in windows for tests that run without the real windows. Each is registered under the
// window's name, so requests reach it instead of vanishing: it records every request, and when
// the window owns a settings section it restores and saves its six placement lines and keeps
// every other line of its section as written, so that a settings file loses nothing. A test
// that registers a real window first keeps it: StandInWindows never replaces a registered
// window.
#include "shell/core/services/BoardDownloader.h"
#include "shell/core/settings/SettingsSection.h"
#include "shell/core/windows/WindowPlacement.h"
#include "shell/core/windows/WindowRegistry.h"
#include "support/RecordedCall.h"

#include <QList>
#include <QStringList>
#include <memory>
#include <vector>

namespace morva {

class StandInWindow : public CallFormTarget, public PlaceableWindow, public HasPlacement, public SettingsOwner {
public:
    // ownsSection false: requests 1 and 2 are only recorded (a window without a section).
    explicit StandInWindow(const QString& name, bool ownsSection = true);

    const QString& Name() const { return name_; }

    // 1 reads the section in the arguments, 2 writes it there; every request is recorded and
    // answered with 0.
    int CallForm(int code, CallArgs& args) override;
    // Recorded as requests 1 and 2.
    void LoadSettings(SettingsReader& section) override;
    void SaveSettings(SettingsWriter& section) override;
    PlaceableWindow* Placement() override { return this; }

    // Every request received, oldest first.
    const QList<RecordedCall>& Calls() const { return calls_; }
    // The codes received, oldest first.
    QList<int> Codes() const;
    // The section's lines other than the placement lines applied, as read.
    const QStringList& KeptLines() const { return kept_; }
    // Every request is also added to this log (StandInWindows' log of all its windows).
    void SetSharedLog(QList<RecordedCall>* log) { sharedLog_ = log; }

    double Top() const override { return top_; }
    double Left() const override { return left_; }
    double Width() const override { return width_; }
    double Height() const override { return height_; }
    void SetTop(double twips) override { top_ = twips; }
    void SetLeft(double twips) override { left_ = twips; }
    void SetWidth(double twips) override { width_ = twips; }
    void SetHeight(double twips) override { height_ = twips; }
    QSize LeastOuterSize() const override { return least_; }
    // The window cannot be cut below that size, in pixels.
    void SetLeastOuterSize(const QSize& size) { least_ = size; }
    bool Visible() const override { return visible_; }
    void SetVisible(bool visible) override { visible_ = visible; }
    int WindowState() const override { return state_; }
    void SetWindowState(int state) override { state_ = state == WindowMaximised || state == WindowMinimised ? state : WindowNormal; }

protected:
    void LoadSection(SettingsReader& section);
    void SaveSection(SettingsWriter& section);
    void Record(int code, const CallArgs& args);

private:
    QString name_;
    bool ownsSection_;
    QList<RecordedCall> calls_;
    QList<RecordedCall>* sharedLog_ = nullptr;
    QStringList kept_;
    double top_ = 0;
    double left_ = 0;
    double width_ = 4800;
    double height_ = 3600;
    QSize least_;
    bool visible_ = false;
    int state_ = WindowNormal;
};

// A stand-in without a section, registered under its name for its lifetime.
class RegisteredStandIn : public StandInWindow {
public:
    explicit RegisteredStandIn(const QString& name)
        : StandInWindow(name, false)
    {
        Windows().Register(name, this);
    }
    ~RegisteredStandIn() override { Windows().Unregister(Name(), this); }
};

// The terminal's stand-in: the board link's Action (0 show it and open its port, 1 close its
// port and hide it) is recorded.
class StandInTerminal : public StandInWindow {
public:
    struct ActionCall {
        int what = 0;
        QString port;
    };
    StandInTerminal();
    void Action(int what, const QString& port);
    const QList<ActionCall>& Actions() const { return actions_; }

private:
    QList<ActionCall> actions_;
};

// The communications window's stand-in: it records the board image that a download hands it
// (request 5) and answers as the window does with no board connected: the download fails. Given
// the board link's download entry, it hands downloads (5) and the board's start (8) to it.
class StandInComms : public StandInWindow {
public:
    StandInComms();
    int CallForm(int code, CallArgs& args) override;
    void SetDownloader(BoardDownloader* downloader) { downloader_ = downloader; }
    // Without a downloader a download fails at once: 2.
    int DownloadStatus() const { return downloadStatus_; }

private:
    BoardDownloader* downloader_ = nullptr;
    int downloadStatus_ = 0;
};

// The stand-ins of the windows a test did not make: made and registered for every listed name
// that no window is registered under; unregistered again when the set is destroyed.
class StandInWindows {
public:
    StandInWindows();
    ~StandInWindows();
    StandInWindows(const StandInWindows&) = delete;
    StandInWindows& operator=(const StandInWindows&) = delete;

    // The names a stand-in is made for.
    static const QStringList& Names();

    // The stand-in registered under the name; null when a real window took its place.
    StandInWindow* Find(const QString& name) const;

    // The requests all the stand-ins received, oldest first.
    const QList<RecordedCall>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

private:
    std::vector<std::unique_ptr<StandInWindow>> windows_;
    QList<RecordedCall> calls_;
};

} // namespace morva
