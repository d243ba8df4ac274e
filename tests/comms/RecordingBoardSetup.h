#pragma once
// What a board's identification and the link-state broadcast ask of the rest of the program, in
// one log in their order. Each entry names the window and request code that answer it in the
// program, with the request's text, so that a test reads the order the user's windows see.
#include "comms/core/BoardSetup.h"
#include "comms/core/CommsWindowModel.h"
#include "comms/core/LinkStateListener.h"
#include "shell/core/windows/WindowRegistry.h"
#include "support/RecordedCall.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace morva::test {

class RequestLog {
public:
    void Add(const QString& window, int code, const QStringList& values)
    {
        RecordedCall call{window, code, {}};
        for (int i = 0; i < values.size(); ++i)
            call.args[i + 1] = values[i];
        calls.append(call);
    }
    // "window code" of each entry.
    QStringList Requests() const
    {
        QStringList requests;
        for (const RecordedCall& call : calls)
            requests.append(call.window + u' ' + QString::number(call.code));
        return requests;
    }
    // The arguments of the first entry for the window's request; none when there is none.
    CallArgs ArgsOf(const QString& window, int code) const
    {
        for (const RecordedCall& call : calls) {
            if (call.window == window && call.code == code)
                return call.args;
        }
        return {};
    }
    void Clear() { calls.clear(); }

    QList<RecordedCall> calls;
};

inline QString Chr(int code)
{
    return QString(QChar(code));
}

class RecordingBoardSetup : public BoardSetup {
public:
    explicit RecordingBoardSetup(RequestLog& log) : log_(log) {}

    void SetProgramMemorySize(int pages) override { log_.Add("frmCompiler", 5, {Chr(pages)}); }
    void SetDataMemorySize(int size) override { log_.Add("frmDataMem", 6, {Chr(size)}); }
    void SetSubStackSize(int size) override { log_.Add("frmVP", 5, {Chr(size)}); }
    void SetTimerGroups(int timers100ms, int timers10ms) override
    {
        log_.Add("frmTimers", 10, {Chr(timers100ms), Chr(timers10ms)});
    }
    void SetBoardIO(int inputs, int outputs, int keys, int firstKey, const QString& boardName) override
    {
        log_.Add("frmIOsim", 8, {Chr(inputs), Chr(outputs), Chr(keys), Chr(firstKey), boardName});
    }
    bool SetDialect(int dialect) override
    {
        log_.Add("frmDialects", 4, {u' ' + QString::number(dialect)});
        return !knownDialect || knownDialect(dialect);
    }
    void SetAnalogConfiguration(int code) override { log_.Add("frmAnalog", 8, {Chr(code)}); }
    void SetNvemChipSize(int units) override { log_.Add("frmCompiler", 9, {Chr(units)}); }
    void SetPage0Size(int units) override { log_.Add("frmNVEM", 22, {Chr(units)}); }

    // Which dialects this program knows; every one when unset.
    std::function<bool(int)> knownDialect;

private:
    RequestLog& log_;
};

// The windows told of each change of the link state, in the program's order.
class RecordingLinkStateListeners {
public:
    explicit RecordingLinkStateListeners(RequestLog& log)
    {
        const std::pair<const char*, int> windows[] = {{"frmIOsim", 5},   {"frmAnalog", 5}, {"frmVP", 4},
                                                       {"frmMDI", 3},     {"frmTimers", 9}, {"frmDataMem", 5},
                                                       {"frmFPoint", 5}, {"frmUV", 3},     {"frmNVEM", 21}};
        for (const auto& [window, code] : windows)
            listeners_.push_back(std::make_unique<Listener>(log, window, code));
    }
    void AttachTo(CommsWindowModel& window)
    {
        QList<LinkStateListener*> listeners;
        for (const auto& listener : listeners_)
            listeners.append(listener.get());
        window.SetLinkStateListeners(listeners);
    }

private:
    class Listener : public LinkStateListener {
    public:
        Listener(RequestLog& log, const QString& window, int code) : log_(log), window_(window), code_(code) {}
        void LinkStateChanged(int linkState) override { log_.Add(window_, code_, {u' ' + QString::number(linkState)}); }

    private:
        RequestLog& log_;
        QString window_;
        int code_;
    };
    std::vector<std::unique_ptr<Listener>> listeners_;
};

} // namespace morva::test
