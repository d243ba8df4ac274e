#pragma once
// The Dialects window: the user puts a dialect in force by number or as "Anything goes". Its
// request entry also applies a dialect for the other windows (SetDialect), compares a program's
// dialect with the board's (CompareDialects) and owns the settings section [DIALECTS].
#include "instructions/core/DialectChoice.h"
#include "instructions/core/Dialects.h"
#include "instructions/core/DialectsRequests.h"
#include "shell/core/settings/SettingsSection.h"
#include "shell/core/windows/RequestCodes.h"
#include "shell/core/windows/WindowPlacement.h"
#include "shell/core/windows/WindowRegistry.h"
#include "shell/ui/WindowOnFirstUse.h"

#include <QDialog>
#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace morva {

class InstructionSet;
class WidgetPlacement;

class frmDialects : public QDialog, public CallFormTarget, public HasPlacement, public DialectChoice {
    Q_OBJECT
public:
    // The request codes (DialectsRequests.h).
    enum Request : int {
        LoadSettings = DialectsLoadSettings,
        SaveSettings = DialectsSaveSettings,
        ShowDialectDialog = DialectsShowDialog,
        SetDialect = DialectsSetDialect,
        CompareDialects = DialectsCompare,
    };

    // Registers itself under "frmDialects" for as long as it exists; the dialect it puts in force
    // reaches the followers and renews the Quick-lane alert in labels.
    frmDialects(InstructionSet& instructions, DialectFollowers& followers, MemoryLabels& labels,
                QWidget* parent = nullptr);
    ~frmDialects() override;

    int CallForm(int code, CallArgs& args) override;
    PlaceableWindow* Placement() override;

    // DialectChoice: CompareDialects; ApplyDialect of a known dialect.
    int CompareWithBoard(const QString& boardDialect, const QString& programDialect) override;
    bool PutInForce(const QString& dialect) override;

    // SelectDialect, then the I/O panel, the register rows, the entry box and the main window's
    // dialect field follow; a note shows meanwhile.
    void ApplyDialect(int d);
    // The remembered dialect into the entry box, focused and selected.
    void ShowCurrentDialect();

    int RememberedDialect() const { return rememberedDialect_; }

    // Requests 1 and 2: the [DIALECTS] section. Only the position, visibility and state come
    // from it; the size is the window's.
    void LoadSection(SettingsReader& section);
    void SaveSection(SettingsWriter& section) const;

    QLineEdit* txtDialectEntry() const { return txtDialectEntry_; }
    QPushButton* cmdOK() const { return cmdOK_; }
    QPushButton* Command1() const { return Command1_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void okClicked();
    void anythingGoesClicked();

    QPlainTextEdit* txtHelp_;
    QLineEdit* txtDialectEntry_;
    QPushButton* cmdOK_;
    QPushButton* Command1_;
    QPushButton* cmdCancel_;
    QLineEdit* txtToastMsg_;
    InstructionSet& instructions_;
    DialectFollowers& followers_;
    MemoryLabels& labels_;
    std::unique_ptr<WidgetPlacement> placement_;
    int rememberedDialect_ = 0;
};

// The dialects window before it is made: the dialect choice, and the owner of its settings
// section; the window is made at the first use of either.
class DialectsWindowEntry : public DialectChoice, public SettingsOwner {};

// Registers as "frmDialects" so that the window is made, with the instruction set, the followers and the labels, at its
// first request (the program makes it before the settings file is read). The choice it answers is
// the window's, made at its first use as well.
class DialectsWindowOnFirstUse : public WindowOnFirstUse<frmDialects>, public DialectsWindowEntry {
public:
    DialectsWindowOnFirstUse(InstructionSet& instructions, DialectFollowers& followers, MemoryLabels& labels);
    ~DialectsWindowOnFirstUse() override;
    DialectsWindowOnFirstUse(const DialectsWindowOnFirstUse&) = delete;
    DialectsWindowOnFirstUse& operator=(const DialectsWindowOnFirstUse&) = delete;

    int CompareWithBoard(const QString& boardDialect, const QString& programDialect) override;
    bool PutInForce(const QString& dialect) override;
    void LoadSettings(SettingsReader& section) override;
    void SaveSettings(SettingsWriter& section) override;

protected:
    frmDialects* make() override;

private:
    InstructionSet& instructions_;
    DialectFollowers& followers_;
    MemoryLabels& labels_;
};

// Writes the main window's dialect field (the label "lblDialect"), wherever it is.
void WriteDialectField(const QString& text);

} // namespace morva
