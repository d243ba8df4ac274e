#pragma once
// The instruction keypad window ("CommandPad"): a fixed tool window of 4 x 4 keys, laid out
// from the vocabulary at its first activation; keys without an instruction stay hidden. Every
// key pressed in it also goes to the editor, so the run and step keys work here.
#include "peripherals/io/core/CommandPad.h"

#include <QWidget>
#include <array>
#include <memory>

class QPushButton;

namespace morva {

class WidgetPlacement;

class frmCommandPad : public QWidget, public CommandPadView {
    Q_OBJECT
public:
    explicit frmCommandPad(CommandPad& model, QWidget* parent = nullptr);
    ~frmCommandPad() override;

    PlaceableWindow& Placement() override;

    // The keys, created and placed at the first activation (or now).
    void LayOutKeys();
    bool KeysLaidOut() const { return laidOut_; }
    QPushButton* cmdKey(int k) const { return keys_.at(std::size_t(k)); }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    CommandPad& model_;
    std::array<QPushButton*, CommandPad::KeyCount> keys_{};
    std::unique_ptr<WidgetPlacement> placement_;
    bool laidOut_ = false;
};

// Makes the keypad window for the model and registers the model under "frmCommandPad". The
// window is hidden and lives until the program quits; the model must outlive it.
frmCommandPad* RegisterCommandPadWindow(CommandPad& model);

} // namespace morva
