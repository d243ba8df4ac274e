#pragma once
// Every test program runs with HOME, the XDG folders and the temporary folder pointed at a
// private folder of its own, so that no test touches the real user's files.
#include <QByteArray>
#include <QString>

namespace morva::test {

// Called by the test main before the application object exists.
void PrepareProcessEnvironment();
// The private folder that stands in for the user's home.
QString TestHome();
// Empties the per-user program folder and the work folder; called before each test.
void ClearUserFolders();

// While it lives, the process's work folder cannot be made: the system's temporary folder is a
// file, not a folder.
class NoWorkFolder {
public:
    NoWorkFolder();
    ~NoWorkFolder();
    NoWorkFolder(const NoWorkFolder&) = delete;
    NoWorkFolder& operator=(const NoWorkFolder&) = delete;

private:
    QByteArray saved_;
};

} // namespace morva::test
