#pragma once
// Names that lead to what is no ordinary file, made in a test's own folder: a named pipe, a
// socket, a folder, a device node of the test's own making (only where the test may make one:
// mknod needs the super-user), and a link to each. Never a node of the system: a test that went
// wrong would replace it.
#include "support/FifoGuard.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <memory>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace morva::test {

class SpecialNodes {
public:
    struct Node {
        QString what;
        QString path;
        QString says; // what the write check calls it
    };

    // The nodes are made in the folder, each name starting with `stem`.
    SpecialNodes(const QString& folder, const QString& stem)
    {
        const QString pipe = folder + '/' + stem + "-pipe";
        fifo_ = std::make_unique<FifoGuard>(pipe);
        if (fifo_->Made())
            add("a named pipe", pipe, "is a named pipe (FIFO), not an ordinary file");

        const QString socketPath = folder + '/' + stem + "-socket";
        socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray encoded = QFile::encodeName(socketPath);
        if (socket_ >= 0 && size_t(encoded.size()) < sizeof(address.sun_path)) {
            memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
            if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0)
                add("a socket", socketPath, "is a socket, not an ordinary file");
        }

        const QString sub = folder + '/' + stem + "-folder";
        if (::mkdir(QFile::encodeName(sub).constData(), 0700) == 0)
            add("a folder", sub, "is a folder, not a file");

        // A node like /dev/null (character device 1, 3), but the test's own.
        const QString device = folder + '/' + stem + "-null";
        if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0)
            add("a device", device, "is a device, not an ordinary file");

        const QList<Node> direct = nodes_;
        for (const Node& node : direct) {
            const QString link = node.path + "-link";
            if (QFile::link(node.path, link))
                add("a link to " + node.what, link, node.says);
        }
        // Two links in a row, the second relative.
        if (fifo_->Made()) {
            const QString relative = folder + '/' + stem + "-relative-link";
            if (::symlink(QFile::encodeName(QFileInfo(pipe).fileName() + "-link").constData(),
                          QFile::encodeName(relative).constData())
                == 0)
                add("a relative link to a link to a named pipe", relative, "is a named pipe (FIFO), not an ordinary file");
        }
    }
    ~SpecialNodes()
    {
        if (socket_ >= 0)
            ::close(socket_);
    }
    SpecialNodes(const SpecialNodes&) = delete;
    SpecialNodes& operator=(const SpecialNodes&) = delete;

    const QList<Node>& Nodes() const { return nodes_; }
    // True when something opened the named pipe and blocked (see FifoGuard).
    bool PipeOpened() const { return fifo_->Unblocked(); }

    // The node is still what it was made as: nothing replaced it, nothing renamed it.
    static bool Untouched(const Node& node)
    {
        struct stat info {};
        const QByteArray encoded = QFile::encodeName(node.path);
        const bool link = node.what.contains("link");
        if (::lstat(encoded.constData(), &info) != 0 || S_ISLNK(info.st_mode) != link)
            return false;
        if (::stat(encoded.constData(), &info) != 0)
            return false;
        if (node.what.endsWith("named pipe"))
            return S_ISFIFO(info.st_mode);
        if (node.what.endsWith("socket"))
            return S_ISSOCK(info.st_mode);
        if (node.what.endsWith("folder"))
            return S_ISDIR(info.st_mode);
        return S_ISCHR(info.st_mode);
    }

private:
    void add(const QString& what, const QString& path, const QString& says) { nodes_.append({what, path, says}); }

    std::unique_ptr<FifoGuard> fifo_;
    int socket_ = -1;
    QList<Node> nodes_;
};

} // namespace morva::test
