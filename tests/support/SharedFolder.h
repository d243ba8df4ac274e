#pragma once
// A folder under the system's temporary folder that an ordinary user can write (as root), removed
// with all it holds at the end.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdlib>
#include <sys/stat.h>

namespace morva::test {

class SharedFolder {
public:
    SharedFolder()
    {
        QByteArray name = "/tmp/morva32-shared-XXXXXX";
        if (::mkdtemp(name.data()))
            path_ = QFile::decodeName(name);
        ::chmod(name.constData(), 0777);
    }
    ~SharedFolder() { QDir(path_).removeRecursively(); }
    SharedFolder(const SharedFolder&) = delete;
    SharedFolder& operator=(const SharedFolder&) = delete;
    QString Path() const { return path_; }

private:
    QString path_;
};

} // namespace morva::test
