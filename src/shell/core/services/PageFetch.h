#pragma once
// The page fetch plugin's interface, shared by the program and the plugin (morva_fetch.so): one
// GET of a web page, its body handed back once, as a whole. The version check loads the plugin
// when a check starts, so that start-up does not load QtNetwork and the libraries it needs.
#include <QByteArray>
#include <QObject>
#include <QtGlobal>

class QUrl;

namespace morva {

struct PageFetchLimits {
    int timeoutMs = 30000;
    qint64 maxBodyBytes = 1024 * 1024; // a longer body ends the fetch as failed
    int maxRedirects = 5;              // never from https to http
};

// Called once when the fetch ends: ok and the body, or not ok and an empty body.
using PageFetchDone = void (*)(void* context, bool ok, const QByteArray& body);

class PageFetcher {
public:
    virtual ~PageFetcher() = default;
    // Starts the GET and returns its object, a child of parent; deleting the object abandons the
    // fetch without a call.
    virtual QObject* FetchPage(const QUrl& url, const PageFetchLimits& limits, PageFetchDone done, void* context,
                               QObject* parent) = 0;
};

// The plugin's file in the plugin folder.
inline constexpr char PageFetchPluginFile[] = "morva_fetch.so";

} // namespace morva

// The interface's name and version: a plugin built for another version is refused before it is
// loaded. Raise the version whenever the interface or the types it passes change.
#define MorvaPageFetcher_iid "org.morva32.PageFetcher/1"
Q_DECLARE_INTERFACE(morva::PageFetcher, MorvaPageFetcher_iid)
