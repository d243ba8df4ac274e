// The analog window, the quadrature counter window, the serial-device panel and the network
// window offscreen: what the user does in them reaches the models, and what the models hold
// is shown.
#include "peripherals/devices/core/SerialDeviceStatus.h"
#include "peripherals/devices/ui/frmAnalog.h"
#include "peripherals/devices/ui/frmNexlo.h"
#include "peripherals/devices/ui/frmOBQC.h"
#include "peripherals/devices/ui/frmTSP.h"
#include "shell/core/settings/SettingsSection.h"
#include "support/SettingsSections.h"
#include "support/ui/ToolWindowReadAtStart.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace morva::test {
namespace {

// The board link, recording what it is told as the communications window's request codes.
class RecordingComms : public AnalogBoardOutputs {
public:
    void SetAnalogOutputs(const QString& records) override { calls.append({LinkSetAnalogOutputs, records}); }
    void SetAnalogModes(const QString& records) override { calls.append({LinkSetAnalogModes, records}); }
    QList<QPair<int, QString>> calls;
};

class AnalogWindowTest : public testing::Test {
protected:
    AnalogWindowTest()
    {
        analog.Connect({.board = &comms});
        window = RegisterAnalogWindow(analog);
        window->show();
        window->Flush();
    }
    ~AnalogWindowTest() override
    {
        delete window;
    }
    const frmAnalog::Column& Col(int i) const { return window->ColumnControls(i); }
    QStringList Captions() const
    {
        QStringList shown;
        for (int i = 0; i < AnalogChannels::SlotCount; ++i) {
            if (Col(i).fraCh->isVisibleTo(window))
                shown << Col(i).fraCh->title();
        }
        return shown;
    }

    RecordingComms comms;
    AnalogChannels analog;
    frmAnalog* window = nullptr;
};

// A hidden window only notes what changed; it shows all of it when it is shown again.
TEST_F(AnalogWindowTest, AHiddenWindowShowsWhatChangedWhenShown)
{
    window->hide();
    analog.StepInput(0, true);
    window->show();
    EXPECT_EQ(Col(0).AItxtValue->text(), QString::number(analog.Channel(0).InputShown));
    EXPECT_NE(analog.Channel(0).InputShown, 0);
}

// Laid out before it shows: what places a window as it is shown (its Show event) sees the size it
// shows at, so that a window placed at the right edge of the screen stays on it.
TEST(AnalogWindowShowTest, ItsSizeIsKnownWhenItIsShown)
{
    RecordingComms comms;
    AnalogChannels analog;
    analog.Connect({.board = &comms});
    std::unique_ptr<frmAnalog> window(RegisterAnalogWindow(analog));
    struct SizeAtShow : QObject {
        QSize seen;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Show)
                seen = static_cast<QWidget*>(watched)->size();
            return false;
        }
    } filter;
    window->installEventFilter(&filter);
    window->show();
    EXPECT_EQ(filter.seen, window->size());
}

TEST_F(AnalogWindowTest, ColumnsSpinnersAndEntries)
{
    EXPECT_EQ(Captions(), (QStringList{"A(0)", "B(1)", "C(2)", "D(3)"}));
    EXPECT_TRUE(Col(0).AItxtValue->isEnabled());
    EXPECT_FALSE(Col(0).AOtxtValue->isEnabled());
    EXPECT_FALSE(Col(2).AItxtValue->isEnabled());
    EXPECT_TRUE(Col(2).AOtxtValue->isEnabled());

    // Typing and Enter commits; out of range beeps and shows the limit.
    QLineEdit* a = Col(0).AItxtValue;
    a->setFocus();
    a->selectAll();
    QTest::keyClicks(a, QStringLiteral("300"));
    QTest::keyClick(a, Qt::Key_Return);
    window->Flush();
    EXPECT_EQ(analog.Channel(0).InputValue, 255);
    EXPECT_EQ(a->text(), QStringLiteral("255"));
    QTest::keyClick(a, Qt::Key_Minus);
    window->Flush();
    EXPECT_EQ(analog.Channel(0).InputValue, 254);
    EXPECT_EQ(a->text(), QStringLiteral("254"));
    emit Col(0).AIspn1->UpClick();
    EXPECT_EQ(analog.Channel(0).InputValue, 255);

    // Add C, D, then E (no column: four channels); double-click removes B.
    for (int i = 0; i < 3; ++i)
        emit window->AIUpDown()->UpClick();
    window->Flush();
    EXPECT_TRUE(Col(2).AItxtValue->isEnabled() && Col(2).AOtxtValue->isEnabled());
    EXPECT_EQ(Captions(), (QStringList{"A(0)", "B(1)", "C(2)", "D(3)"}));
    QTest::mouseDClick(Col(1).fraCh, Qt::LeftButton);
    window->Flush();
    EXPECT_EQ(Captions(), (QStringList{"A(0)", "C(2)", "D(3)"}));
    EXPECT_EQ(Col(2).fraCh->x(), Col(0).fraCh->x() + frmAnalog::ColumnWidth);

    // In link state 2 the inputs are locked, the outputs go to the board.
    CallArgs args{QStringLiteral("2")};
    analog.CallForm(AnalogLinkStateChanged, args);
    window->Flush();
    EXPECT_TRUE(Col(0).AItxtValue->isReadOnly());
    EXPECT_FALSE(Col(0).AIspn1->isEnabled());
    EXPECT_FALSE(window->AIUpDown()->isEnabled());
    QLineEdit* d = Col(3).AOtxtValue;
    d->setFocus();
    d->selectAll();
    QTest::keyClicks(d, QStringLiteral("300"));
    QTest::keyClick(d, Qt::Key_Return);
    EXPECT_EQ(comms.calls.last(), qMakePair(int(LinkSetAnalogOutputs), QString(QChar(3)) + QChar(0) + QChar(255)));
}

TEST_F(AnalogWindowTest, DirectionClicksSendTheMode)
{
    analog.SetAnalogConfiguration(1);
    window->Flush();
    EXPECT_EQ(Captions(), (QStringList{"A(0)", "B(1)", "C->24", "D->25"}));
    comms.calls.clear();
    QTest::mouseClick(Col(2).AOtxtValue, Qt::LeftButton);
    EXPECT_EQ(comms.calls, (QList<QPair<int, QString>>{{LinkSetAnalogModes, QString(QChar(2)) + QChar(0)}}));
    QTest::mouseClick(Col(2).AItxtValue, Qt::LeftButton);
    EXPECT_EQ(comms.calls.last(), qMakePair(int(LinkSetAnalogModes), QString(QChar(2)) + QChar(1)));
}

TEST_F(AnalogWindowTest, ScrollsWhenTheColumnsDoNotFitAndShowsTheMessage)
{
    analog.SetAnalogConfiguration(253);
    window->Flush();
    window->resize(300, window->height());
    EXPECT_TRUE(window->HScroll1()->isVisibleTo(window));
    window->HScroll1()->setValue(window->HScroll1()->maximum());
    EXPECT_LT(window->picAnaContainer()->x(), 0);
    // The last column comes into view.
    const int right = window->picAnaContainer()->x() + Col(25).fraCh->geometry().right();
    EXPECT_LE(right, window->width() + frmAnalog::ColumnWidth);
    QImage image = window->grab().toImage();
    EXPECT_FALSE(image.isNull());

    analog.SetAnalogConfiguration(0);
    window->Flush();
    EXPECT_TRUE(window->txtMessage()->isVisibleTo(window));
    EXPECT_FALSE(window->picAnaContainer()->isVisibleTo(window));
}

TEST(QuadratureWindowTest, BoxesFollowTheRules)
{
    QuadratureCounter qc;
    frmOBQC* window = RegisterQuadratureWindow(qc);
    qc.CreateQuadratureCells();
    window->show();
    window->Flush();
    EXPECT_EQ(window->txtRate()->text(), QStringLiteral("1000"));

    QLineEdit* count = window->txtOBQCCount();
    count->setFocus();
    count->selectAll();
    QTest::keyClicks(count, QStringLiteral("42"));
    EXPECT_EQ(qc.Count(), 42);
    window->optCountMode(1)->click();
    EXPECT_EQ(qc.Mode(), QuadCountUp);
    QTest::keyClicks(count, QStringLiteral("7"));
    EXPECT_EQ(count->text(), QStringLiteral("42")) << "no typing while counting";

    window->chkMisCount()->setChecked(true);
    CallArgs args;
    EXPECT_EQ(qc.CallForm(QuadratureTakeMiscount, args), -1);
    window->Flush();
    EXPECT_FALSE(window->chkMisCount()->isChecked());
    delete window;
}

// The window is made when its section shows it ("VISIBLE=True"), at its own size: laid out first,
// as showing would. Pulled onto a small work area at the size of a widget not laid out yet, it
// was moved over the main window's bars, and written there.
TEST(QuadratureWindowTest, ShownByItsSectionOnASmallScreenItKeepsThePlaceRead)
{
    QuadratureCounter qc;
    // 1366 x 768 at twice the scale, a tool bar at its foot.
    ToolWindowReadAtStart start(QRect(0, 0, 683, 384), QRect(0, 0, 683, 374));
    const QStringList lines = {"TOP=1185", "LEFT=4485", "HEIGHT=2100", "WIDTH=3690", "VISIBLE=True", "WINDOWSTATE=0"};
    QWidget* window = start.Show<frmOBQC>(QuadratureWindowName, qc, lines);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    ASSERT_LE(299 + window->frameGeometry().width(), 683) << "it fits where it was left";
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(299, 79));
    SettingsWriter written;
    qc.SaveSettings(written);
    EXPECT_EQ(written.Written().mid(0, 2).join(u' ').toStdString(), lines.mid(0, 2).join(u' ').toStdString());
}

TEST(TspWindowTest, MadeWhenAddressedAndDestroyedWhenClosed)
{
    SerialDeviceStatus panel;
    SerialDeviceStatusWindows* windows = RegisterSerialDeviceStatus(panel);
    EXPECT_EQ(windows->Window(), nullptr);
    CallArgs args;
    EXPECT_EQ(Windows().CallForm(TspWindowName, TspGetStatus, args), TspErr);
    ASSERT_NE(windows->Window(), nullptr);
    frmTSP* window = windows->Window();
    window->show();
    window->optStatus(TspData)->click();
    Windows().CallForm(TspWindowName, TspBeginTransfer, args);
    EXPECT_TRUE(window->optStatus(TspBusy)->isChecked());
    EXPECT_EQ(Windows().CallForm(TspWindowName, TspGetStatus, args), TspBusy);

    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(windows->Window(), nullptr);
    EXPECT_EQ(Windows().CallForm(TspWindowName, TspGetStatus, args), TspErr) << "a new panel";
    delete windows;
}

// The panel is made hidden when the settings are read: what it writes back is its own fixed
// size, the same at every exit, never the size of a widget not yet laid out.
TEST(TspWindowTest, ASectionReadIntoTheHiddenPanelIsWrittenBackUnchanged)
{
    SerialDeviceStatus panel;
    SerialDeviceStatusWindows* windows = RegisterSerialDeviceStatus(panel);
    SettingsWriter first;
    panel.SaveSettings(first);
    ASSERT_NE(windows->Window(), nullptr);
    EXPECT_FALSE(windows->Window()->isVisible());
    const QSize size = windows->Window()->sizeHint();
    EXPECT_EQ(first.Lines().at(3), "HEIGHT=" + QString::number(size.height() * 15));
    EXPECT_EQ(first.Lines().at(4), "WIDTH=" + QString::number(size.width() * 15));

    SettingsReader read(first.Lines());
    panel.LoadSettings(read);
    SettingsWriter second;
    panel.SaveSettings(second);
    EXPECT_EQ(second.Written(), first.Written());
    delete windows;
}

TEST(NexloWindowTest, ModeChoiceEnablesTheIdleBox)
{
    NetworkStatus network;
    frmNexlo* window = RegisterNetworkWindow(network);
    window->show();
    EXPECT_EQ(window->txtPollCount()->text(), QStringLiteral("1"));
    EXPECT_TRUE(window->chkIdle()->isChecked());
    EXPECT_FALSE(window->chkIdle()->isEnabled());
    window->optManual()->click();
    EXPECT_TRUE(window->chkIdle()->isEnabled());
    window->chkIdle()->click();
    EXPECT_EQ(network.Idle(), 0);
    window->txtErrorCount()->setFocus();
    QTest::keyClicks(window->txtErrorCount(), QStringLiteral("5"));
    EXPECT_EQ(network.ErrorCountText(), QStringLiteral("05"));
    delete window;
}

} // namespace
} // namespace morva::test
