#pragma once
// The simulated controller's non-volatile memory: two pages of bytes and the four registers that
// address records in them (Page, Pointer, RecLen, RecNum), with everything the NVEM window shows
// and answers: its requests, the seven lines of its hex dump, and its settings section [NVEM].
// Page 0 holds the program's NVEM0 data: before page-0 bytes are used the memory asks the
// current document for its NVEM0 table, whose builder loads the bytes through LoadPageImage.
// Page 1 holds no byte until it is formatted. The window is a view of it.
#include "peripherals/io/core/Nvem0Source.h"
#include "shell/core/settings/RememberedVisibility.h"
#include "shell/core/windows/RequestCodes.h"
#include "shell/core/windows/StoredPlacement.h"
#include "shell/core/windows/WindowRegistry.h"
#include "simulator/core/ports/NvMemoryPort.h"

#include <QByteArray>
#include <array>
#include "shell/core/settings/ToolWindowModel.h"

namespace morva {

class NvMemoryView {
public:
    virtual ~NvMemoryView() = default;
    // The window's place and visibility (the window itself, as a rule).
    virtual PlaceableWindow& Placement() = 0;
    // The dump lines are to be drawn again from the current page.
    virtual void PageChanged() = 0;
    // The four register labels are to be drawn again.
    virtual void RegistersChanged() = 0;
    // The scroll range changed (ScrollMaximum).
    virtual void ViewRangeChanged() = 0;
};

class NvMemory : public NvMemoryPort, public CallFormTarget, public HasPlacement, public ToolWindowModel {
public:
    // Page 0 at load: 65,535 bytes, erased (255).
    static constexpr int LoadPageSize = 65535;
    // The largest page that FormatPage makes.
    static constexpr int MostPageBytes = 65536;
    static constexpr int DumpLineCount = 7;
    static constexpr char Erased = char(255);

    explicit NvMemory(Nvem0Source& nvem0);
    NvMemory(const NvMemory&) = delete;
    NvMemory& operator=(const NvMemory&) = delete;

    // The window that shows the model; null when none does (its place is then kept here).
    void AttachView(NvMemoryView* view);

    // The requests (NvemRequest); an unknown code does nothing and answers 0.
    int CallForm(int code, CallArgs& args) override;
    PlaceableWindow* Placement() override { return &placement(); }

    // Request 0: the registers 0, page 0 selected, page 0 erased and its image loaded again
    // (page 1 keeps its bytes). Refused only when the NVEM0 table cannot be built.
    NvAnswer ResetPeripheral();
    // Requests 1 and 2: the [NVEM] section. The window keeps its size.
    void LoadSettings(SettingsReader& section) override;
    void SaveSettings(SettingsWriter& section) override;
    // Request 4: the current page becomes size bytes of fill (size 0 to MostPageBytes).
    void FormatPage(int size, char fill);
    // Requests 5 and 6: bytes at an address of the current page.
    NvAnswer WriteNvAt(qint64 address, const QByteArray& bytes);
    NvAnswer ReadNvAt(qint64 address, qint64 length, QByteArray& bytes);
    // Request 17: the image replaces the page's bytes from address 0; false when it is longer
    // than the page (or the page does not exist).
    bool LoadPageImage(int page, const QByteArray& image);
    // Requests 20 and 21.
    void RememberVisibility() override;
    void LinkStateChanged(int linkState) override;
    // Request 22: page 0 becomes units x 256 bytes of 255 (0 changes only the stored size).
    void SetPage0Size(int units);
    // Request 23: the bytes of page 0 from the address up to and including the first zero byte.
    NvAnswer LookupNvStringTable(qint64 address, QByteArray& text);

    // NvMemoryPort (requests 3, 7 to 16, 18 and 19, and the two text routines).
    NvAnswer SelectPage(int page) override;
    NvAnswer SetPointer(double value) override;
    NvAnswer SetRecLen(double value) override;
    NvAnswer SetRecNum(double value) override;
    NvAnswer AddToRecNum(int step) override;
    int Page() const override { return page_; }
    int Pointer() const override { return pointer_; }
    int RecLen() const override { return recLen_; }
    int RecNum() const override { return recNum_; }
    int PageSize() const override { return int(pages_[size_t(page_)].size()); }
    NvAnswer ReadRecord(int offset, QByteArray& bytes) override;
    NvAnswer ReadNvAtPointer(int offset, int length, QByteArray& bytes) override;
    NvAnswer WriteNvAtPointer(int offset, const QByteArray& bytes) override;
    int COMRX_StrFind(const QByteArray& received, bool matchCase, int& consumed) override;
    QByteArray GetNullTerminatedString() override;

    // The record address with the offset: RecNum x RecLen + Pointer + offset.
    qint64 RecordAddress(qint64 offset) const { return qint64(recNum_) * recLen_ + pointer_ + offset; }
    const QByteArray& PageBytes(int page) const { return pages_[size_t(page & 1)]; }
    int Page0ChipSize() const { return page0ChipSize_; }
    bool RememberedVisible() const { return visibility_.Visible(); }

    // The dump: the scroll range (the bar is shown when its maximum is above 0), the first line
    // shown, and the text of dump line 0 to 6 of the current page.
    int ScrollMaximum() const { return scrollMaximum_; }
    int ScrollValue() const { return scrollValue_; }
    void SetScrollValue(int value);
    QString DumpLine(int line) const;
    // A dump line of the bytes from the address: the address in four hex digits, eight bytes
    // in hex and the same eight as characters ("." for codes outside 32 to 126), blanks past
    // the end of the bytes.
    static QString DumpLine(const QByteArray& bytes, qint64 address);

private:
    PlaceableWindow& placement();
    // The program's NVEM0 image into page 0 before page-0 bytes are used (the page used is 0);
    // false when its table cannot be built.
    bool refreshPage0Image(int pageUsed);
    NvAnswer readPageBytes(qint64 address, qint64 length, QByteArray& bytes);
    // checkStart: an address past the end is refused as such (else only the last byte counts).
    NvAnswer writePageBytes(qint64 address, const QByteArray& bytes, bool checkStart);
    // The register becomes the value rounded (halves to even); refused outside 0 to most.
    NvAnswer setRegister(int& reg, double value, int most, const QString& refusal);
    void applyPage0Size();
    void setViewRange(qint64 bytes);
    void pageChanged();
    void registersChanged();

    Nvem0Source& nvem0_;
    NvMemoryView* view_ = nullptr;
    std::array<QByteArray, 2> pages_;
    int page_ = 0;
    int pointer_ = 0;
    int recLen_ = 0;
    int recNum_ = 0;
    int page0ChipSize_ = 0;
    int scrollMaximum_ = 0;
    int scrollValue_ = 0;
    RememberedVisibility visibility_;
    StoredPlacement kept_;
};

} // namespace morva
