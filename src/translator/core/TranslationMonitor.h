#pragma once
// The progress box of a translation, as the translator's core drives it. The translator window
// is one; a translation without windows uses the quiet default.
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
