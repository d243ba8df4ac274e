#pragma once
#include <QString>

namespace morva {

// A shared hold on a file against saves in place (see CutOffSaves): while it is held no copy of
// the program writes into the file, and while one writes into it the hold is not granted.
class SaveInPlaceHold {
public:
    explicit SaveInPlaceHold(const QString& path);
    ~SaveInPlaceHold();
    SaveInPlaceHold(const SaveInPlaceHold&) = delete;
    SaveInPlaceHold& operator=(const SaveInPlaceHold&) = delete;
    // True while another copy (or another program that locks it) writes into the file.
    bool Busy() const { return busy_; }
    // Tries again; true when now held (or there is nothing to hold).
    bool Take();
    void Release();

private:
    QString path_;
    int fd_ = -1;
    bool busy_ = false;
};

} // namespace morva
