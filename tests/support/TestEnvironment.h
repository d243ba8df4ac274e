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

// The screens of the offscreen platform can only be given when the application starts: runs
// this test program again on the screens given (the offscreen platform's JSON list of screens),
// with the variable set and only the tests the filter names. The child's output, and whether it
// passed as many tests as expected.
struct ChildRun {
    bool passed = false;
    QString output;
};
ChildRun RunOnScreens(const QByteArray& screensJson, const char* variable, const QString& filter, int expectedPasses);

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

// A work folder as a run killed at work leaves it in `parent`: made by a child process that ends
// without removing it. This process's own work folder goes first (the child would find it); the
// next TempFolder() makes a new one. Empty when the child made none.
QString KilledRunWorkFolder(const QString& parent);

} // namespace morva::test
