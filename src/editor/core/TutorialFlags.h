#pragma once
// What the mini tutorial tells the windows beside the editor while it plays: that it plays
// (the I/O panel and the run control keep quiet), and that it holds the I/O window's panel
// rebuild while it changes documents. The tutorial player sets them; the others read them
// through TutorialStatus, handed over by app/.
namespace morva {

class TutorialStatus {
public:
    virtual ~TutorialStatus() = default;
    virtual bool TutorialRunning() const = 0;
    virtual bool HoldIOPanelRebuild() const = 0;
};

class TutorialFlags : public TutorialStatus {
public:
    bool TutorialRunning() const override { return running; }
    bool HoldIOPanelRebuild() const override { return holdIOPanelRebuild; }

    bool running = false;
    bool holdIOPanelRebuild = false;
};

} // namespace morva
