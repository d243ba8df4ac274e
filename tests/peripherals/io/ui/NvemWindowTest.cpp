// The NVEM window offscreen: the dump lines and the register labels from the model, the scroll
// bar's range and lines, the dump lines taking no typing, and the requests through the registry
// (among them the page-0 image load of the NVEM0 table builder).
#include "peripherals/io/core/NvemRequests.h"
#include "peripherals/io/ui/frmNVEM.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace morva::test {
namespace {

class NoNvem0 : public Nvem0Source {
public:
    Nvem0Data GetNvem0Data() override { return Nvem0Data::NoDocument; }
    void MarkNvem0NotBuilt() override {}
};

class NvemWindowTest : public testing::Test {
protected:
    NvemWindowTest() { window = RegisterNvemWindow(nv); }
    ~NvemWindowTest() override { delete window; }

    int Request(int code, std::initializer_list<QString> items = {})
    {
        args = CallArgs(items);
        return Windows().CallForm(NvemWindowName, code, args);
    }
    QString Line(int i)
    {
        window->Flush();
        return window->txtData(i)->text();
    }

    NoNvem0 nvem0;
    NvMemory nv{nvem0};
    frmNVEM* window = nullptr;
    CallArgs args;
};

TEST_F(NvemWindowTest, DumpAndRegistersFollowTheModel)
{
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("NVEM"));
    EXPECT_EQ(Line(0), QStringLiteral("0000 FF FF FF FF FF FF FF FF ........"));
    EXPECT_EQ(Line(6).left(5), QStringLiteral("0030 "));
    EXPECT_EQ(window->VScroll1()->maximum(), 8185);

    // The table builder's image load reaches the window by name.
    EXPECT_EQ(Request(NvemLoadPage, {QStringLiteral("0"), QStringLiteral("AB") + QChar(0) + QChar(0xFF)}), 0);
    EXPECT_EQ(Line(0), QStringLiteral("0000 41 42 00 FF FF FF FF FF AB......"));
    EXPECT_EQ(Request(NvemLoadPage, {QStringLiteral("0"), QString(65536, u'x')}), UserError);

    Request(NvemSetPointer, {QStringLiteral("40000")});
    Request(NvemSetRecLen, {QStringLiteral("12")});
    Request(NvemSetRecNum, {QStringLiteral("7")});
    window->Flush();
    EXPECT_EQ(window->LblPage()->text(), QStringLiteral("0"));
    EXPECT_EQ(window->lblPtr()->text(), QStringLiteral("40000"));
    EXPECT_EQ(window->lblRecLen()->text(), QStringLiteral("12"));
    EXPECT_EQ(window->lblRecNum()->text(), QStringLiteral("7"));

    // Scrolling moves the seven lines; a small page hides the bar.
    window->VScroll1()->setValue(2);
    EXPECT_EQ(Line(0).left(5), QStringLiteral("0010 "));
    Request(NvemSetPage0Size, {QString(QChar(0))});
    Request(NvemSelectPage, {QStringLiteral("1")});
    Request(NvemFormatPage, {QStringLiteral("24"), QStringLiteral("a")});
    window->Flush();
    EXPECT_EQ(window->LblPage()->text(), QStringLiteral("1"));
    EXPECT_TRUE(window->VScroll1()->isHidden());
    EXPECT_EQ(Line(0), QStringLiteral("0000 61 61 61 61 61 61 61 61 aaaaaaaa"));
    EXPECT_EQ(Line(3), QStringLiteral("0018 ") + QString(32, u' '));
}

TEST_F(NvemWindowTest, DumpLinesTakeNoTyping)
{
    window->show();
    for (int i = 0; i < NvMemory::DumpLineCount; ++i) {
        EXPECT_EQ(window->txtData(i)->focusPolicy(), Qt::NoFocus);
        EXPECT_TRUE(window->txtData(i)->isReadOnly());
    }
    QTest::keyClicks(window->txtData(0), QStringLiteral("00"));
    EXPECT_EQ(Line(0), QStringLiteral("0000 FF FF FF FF FF FF FF FF ........"));

    // Running on the board hides the window; stopping shows it again.
    Request(NvemRememberVisibility);
    Request(NvemLinkStateChanged, {QStringLiteral("1")});
    EXPECT_FALSE(window->isVisible());
    Request(NvemLinkStateChanged, {QStringLiteral("0")});
    EXPECT_TRUE(window->isVisible());

    delete window;
    window = nullptr;
    EXPECT_FALSE(Windows().IsRegistered(NvemWindowName));
}

} // namespace
} // namespace morva::test
