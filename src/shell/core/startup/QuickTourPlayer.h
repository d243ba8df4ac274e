#pragma once
// The quick tour the welcome window offers; app/ hands the editor's tutorial player to the main
// window, which hands it to the welcome window.

namespace morva {

class QuickTourPlayer {
public:
    virtual ~QuickTourPlayer() = default;
    // Whether the mini-tutorial index was read and was not empty.
    virtual bool TutorialsAvailable() const = 0;
    // Plays the index's first tutorial.
    virtual void StartQuickTour() = 0;
};

} // namespace morva
