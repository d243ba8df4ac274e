#pragma once
// The progress box of a translation, as a run drives it. The translator's service is one (it
// shows the box through its view); a translation without the service uses the quiet default.
#include <QString>

namespace morva {

class TranslationMonitor {
public:
    virtual ~TranslationMonitor() = default;
    virtual void ShowBox() {}
    virtual void HideBox() {}
    virtual void SetCaption(const QString&) {}
    // 0 to 100.
    virtual void Progress(int) {}
};

} // namespace morva
