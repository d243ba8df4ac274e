#pragma once
// What the version check asks of the page-fetch module (morva_fetch beside the program): one GET
// of a web page, its body handed back once, as a whole.
#include <QByteArray>
#include <QtGlobal>

class QObject;
class QUrl;

namespace morva {

struct PageFetchLimits {
    int timeoutMs = 30000;
    qint64 maxBodyBytes = 1024 * 1024; // a longer body ends the fetch as failed
    int maxRedirects = 5;              // never from https to http
};

// Called once when the fetch ends: ok and the body, or not ok and an empty body.
using PageFetchDone = void (*)(void* context, bool ok, const QByteArray& body);

// The module's entry "MorvaFetchPage": starts the GET and returns its object, a child of parent;
// deleting the object abandons the fetch without a call.
using PageFetchEntry = QObject* (*)(const QUrl& url, const PageFetchLimits& limits, PageFetchDone done,
                                    void* context, QObject* parent);

} // namespace morva
