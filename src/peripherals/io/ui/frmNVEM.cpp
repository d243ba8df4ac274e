/*
 * Shows a scrollable hex dump of the NvMemory model with four register values below it. The
 * constructor places everything by font measurements and fixes the window's size, then attaches to
 * the model and fills the text in. Page and register changes both start one timer, and Flush then
 * rewrites the lines and labels together. Scrolling runs in both directions: the bar sets the
 * model's scroll value, and ViewRangeChanged sets the bar from the model.
 */
#include "peripherals/io/ui/frmNVEM.h"
#include "peripherals/io/core/NvemRequests.h"
#include "shell/ui/RegisteredModel.h"
#include "shell/ui/WidgetPlacement.h"
#include "shell/ui/WindowHelpers.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace morva {

namespace {

constexpr int FrameMs = 16;
// The characters of a dump line: address, eight bytes in hex, eight characters.
constexpr int DumpLineChars = 5 + 8 * 3 + 8;

QFont fixedFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(9);
    return font;
}

} // namespace

frmNVEM::frmNVEM(NvMemory& model, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , model_(model)
{
    setObjectName(NvemWindowName);
    setWindowTitle(QStringLiteral("NVEM"));
    const QFont font = fixedFont();
    const QFontMetrics metrics(font);
    // One digit's width stands for any character because the font is fixed-pitch. At 7 pixels, a
    // line of 37 characters plus one spare and 8 for margins is 38 * 7 + 8 = 274 wide.
    const int charWidth = metrics.horizontalAdvance(u'0');
    const int lineHeight = metrics.lineSpacing() + 2;
    const int margin = 4;

    Picture1_ = new QFrame(this);
    Picture1_->setObjectName(QStringLiteral("Picture1"));
    Picture1_->setFrameShape(QFrame::Box);
    // The line's own margins come on top of its characters.
    const int lineWidth = charWidth * (DumpLineChars + 1) + 8;
    for (int i = 0; i < NvMemory::DumpLineCount; ++i) {
        auto* line = new QLineEdit(Picture1_);
        line->setObjectName(QStringLiteral("txtData"));
        // Flush reads this number back to know which dump line belongs in the box.
        line->setProperty("index", i);
        line->setFont(font);
        line->setFrame(false);
        line->setReadOnly(true);
        // The lines are for display: they take no focus, so no caret appears in them.
        line->setFocusPolicy(Qt::NoFocus);
        line->setContextMenuPolicy(Qt::NoContextMenu);
        line->setGeometry(2, 2 + i * lineHeight, lineWidth, lineHeight);
        txtData_[size_t(i)] = line;
    }
    const int dumpHeight = NvMemory::DumpLineCount * lineHeight + 4;
    Picture1_->setGeometry(margin, margin, lineWidth + 4, dumpHeight);

    VScroll1_ = new QScrollBar(Qt::Vertical, this);
    VScroll1_->setObjectName(QStringLiteral("VScroll1"));
    VScroll1_->setSingleStep(1);
    VScroll1_->setPageStep(6);
    const int barWidth = VScroll1_->sizeHint().width();
    VScroll1_->setGeometry(margin + lineWidth + 4, margin, barWidth, dumpHeight);

    // The register labels, bordered and right-aligned, under their headings.
    const int labelsTop = margin + dumpHeight + margin;
    const int labelWidth = charWidth * 7;
    // Object name and heading for each value. The order matters, as the members are assigned from
    // labels by position further down.
    const std::array<std::pair<const char*, const char*>, 4> registers = {
        {{"LblPage", "Pg"}, {"lblPtr", "Ptr"}, {"lblRecLen", "RecLen"}, {"lblRecNum", "RecNum"}}};
    std::array<QLabel*, 4> labels = {};
    for (size_t k = 0; k < registers.size(); ++k) {
        // With labels 49 pixels wide and a margin of 4, they start 57 apart: 4, 61, 118 and 175.
        const int left = margin + int(k) * (labelWidth + margin * 2);
        auto* heading = new QLabel(QLatin1String(registers[k].second), this);
        heading->setGeometry(left, labelsTop, labelWidth, lineHeight);
        auto* value = new QLabel(this);
        value->setObjectName(QLatin1String(registers[k].first));
        value->setFont(font);
        value->setFrameShape(QFrame::Box);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setGeometry(left, labelsTop + lineHeight, labelWidth, lineHeight + 2);
        labels[k] = value;
    }
    LblPage_ = labels[0];
    lblPtr_ = labels[1];
    lblRecLen_ = labels[2];
    lblRecNum_ = labels[3];
    // Adds up the parts placed above, so a change to their sizes or rows has to be repeated here.
    setFixedSize(margin * 2 + lineWidth + 4 + barWidth, labelsTop + lineHeight * 2 + 2 + margin);
    CentreForm(this);

    connect(VScroll1_, &QScrollBar::valueChanged, this, [this](int value) {
        // The bar also moves when ViewRangeChanged copies the model's value into it; the test
        // keeps that value from being sent straight back.
        if (value != model_.ScrollValue())
            model_.SetScrollValue(value);
        Flush();
    });

    frame_.setSingleShot(true);
    frame_.setInterval(FrameMs);
    connect(&frame_, &QTimer::timeout, this, &frmNVEM::Flush);

    placement_ = std::make_unique<WidgetPlacement>(this);
    model_.AttachView(this);
    // Fills the window at once instead of a frame later; it needs the lines and labels made above.
    Flush();
}

frmNVEM::~frmNVEM()
{
    // Detaches first, so the model cannot call a window that no longer exists.
    model_.AttachView(nullptr);
}

PlaceableWindow& frmNVEM::Placement()
{
    return *placement_;
}

void frmNVEM::PageChanged()
{
    // Later changes within the frame join the repaint already waiting.
    if (!frame_.isActive())
        frame_.start();
}

void frmNVEM::RegistersChanged()
{
    // Registers share the page's timer, since Flush rewrites both.
    PageChanged();
}

void frmNVEM::ViewRangeChanged()
{
    const int maximum = model_.ScrollMaximum();
    // The range is set before the value because the bar limits a value to its range: under an old
    // maximum of 10, a value of 20 would end up as 10. With nothing to scroll the range is 0 to 0
    // and the bar is hidden.
    VScroll1_->setRange(0, std::max(0, maximum));
    VScroll1_->setVisible(maximum > 0);
    VScroll1_->setValue(model_.ScrollValue());
}

void frmNVEM::Flush()
{
    frame_.stop();
    for (QLineEdit* line : txtData_) {
        line->setText(model_.DumpLine(line->property("index").toInt()));
        // Setting the text leaves the cursor at the end, and a line too long for its box would
        // then show its tail; moving it to 0 keeps the address in view.
        line->setCursorPosition(0);
    }
    LblPage_->setText(QString::number(model_.Page()));
    lblPtr_->setText(QString::number(model_.Pointer()));
    lblRecLen_->setText(QString::number(model_.RecLen()));
    lblRecNum_->setText(QString::number(model_.RecNum()));
}

frmNVEM* RegisterNvemWindow(NvMemory& model)
{
    auto* window = new frmNVEM(model);
    // The model answers the window's requests and gives its placement.
    RegisterWhileWindowLives(NvemWindowName, model, *window);
    // The window has no parent to delete it, so the end of the program does. Its destructor calls
    // the model, which must therefore still exist then.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, &QObject::deleteLater);
    return window;
}

} // namespace morva
