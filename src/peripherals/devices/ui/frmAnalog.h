#pragma once
// The analog window ("Analog"): one column per channel with its input and output boxes and their
// spinners, the row spinners that add and remove input and output channels, a scroll bar when
// the columns do not fit, and the message shown instead of the columns on a board without analog
// I/O. It shows the AnalogChannels model and turns edits, steps, clicks and double-clicks into
// model calls; the columns are made when the window is first shown.
#include "peripherals/devices/core/AnalogChannels.h"

#include <QSet>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QScrollBar;

namespace morva {

class WidgetPlacement;

// An up-down spinner: two small arrow buttons, one above the other.
class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);
signals:
    void UpClick();
    void DownClick();
};

class frmAnalog : public QWidget, public AnalogView {
    Q_OBJECT
public:
    static constexpr int ColumnWidth = 55;  // 825 twips
    static constexpr int ColumnHeight = 65; // 975 twips
    static constexpr int FirstColumnLeft = 67; // 1000 twips

    explicit frmAnalog(AnalogChannels& model, QWidget* parent = nullptr);
    ~frmAnalog() override;

    PlaceableWindow& Placement() override;
    void ChannelChanged(int channel) override;
    void LayoutChanged() override;
    void FitWindow() override;

    // Makes the columns when they do not exist yet, and shows the model now.
    void Flush();

    struct Column {
        QGroupBox* fraCh = nullptr;
        QLineEdit* AItxtValue = nullptr;
        UpDown* AIspn1 = nullptr;
        QLineEdit* AOtxtValue = nullptr;
        UpDown* AOspn1 = nullptr;
    };
    const Column& ColumnControls(int channel) const { return columns_[size_t(channel)]; }
    bool HasColumns() const { return !columns_.empty(); }
    QWidget* picAnaContainer() const { return picAnaContainer_; }
    QScrollBar* HScroll1() const { return HScroll1_; }
    QLabel* txtMessage() const { return txtMessage_; }
    UpDown* AIUpDown() const { return AIUpDown_; }
    UpDown* AOUpDown() const { return AOUpDown_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Laid out before it is shown, so that it is placed and mapped at the size it shows at.
    void setVisible(bool visible) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void makeColumns();
    void showChannel(int channel);
    void layOut();
    void fitScrollBar();
    bool boxEvent(int channel, bool input, QEvent* event);

    AnalogChannels& model_;
    QWidget* picAnaContainer_;
    UpDown* AIUpDown_;
    UpDown* AOUpDown_;
    QScrollBar* HScroll1_;
    QLabel* txtMessage_;
    std::vector<Column> columns_;
    std::unique_ptr<WidgetPlacement> placement_;
    QTimer frame_;
    QSet<int> dirty_;
    bool layoutDirty_ = true;
    bool resizing_ = false;
};

frmAnalog* RegisterAnalogWindow(AnalogChannels& model);

} // namespace morva
