#pragma once
// The on-line version check: once per start the maker's download page is fetched in the
// background with the query "version"; when the revision it names is newer than the program's
// own, the "Update available" box offers to open the download page. Nothing is stored, and
// nothing from the page is run or opened: Yes opens the configured page address.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <optional>

namespace morva {

class ProgramPlugins;

// The text that comes before the version on the download page.
inline const QString VersionPageMarker = QStringLiteral("Download Morva/PC 32-bit ");

struct PageVersion {
    qint16 major = 0;
    qint16 minor = 0;
    qint16 revision = 0;
};

// The version the page names after the marker and before the next "<", as "V" + major + "."
// + minor + "." + revision. Empty when the marker, the "<" or a separating dot is missing, or a
// number does not fit 16 bits.
std::optional<PageVersion> ParsePageVersion(const QString& page);

// The program's own revision: the number after the first "." of the version text.
std::optional<qint16> ProgramRevision(const QString& versionText);

// The text of the "Update available" box.
QString UpdateOfferText(const QString& versionText, int major, int revision);

// The download page under the maker's site address (https when no scheme is given); an empty
// address when none is set or it is not an http or https address with a host.
QUrl DownloadPageUrl();
// The page with the query "version".
QUrl VersionQueryUrl(const QUrl& page);

// Looks for a newer revision in the page text and, when there is one, shows the offer; Yes
// opens the page. True when the box was shown.
bool OfferUpdateFromPage(const QString& pageText, const QUrl& page);

class VersionCheck : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultTimeoutMs = 30000;
    static constexpr qint64 DefaultMaxBodyBytes = 1024 * 1024;

    // The page fetch comes from the plugins, which must outlive the check.
    explicit VersionCheck(ProgramPlugins& plugins, QObject* parent = nullptr);
    ~VersionCheck() override;

    void setTimeoutMs(int ms) { timeoutMs_ = ms; }
    void setMaxBodyBytes(qint64 bytes) { maxBodyBytes_ = bytes; }

    // Sends the one GET of the page with "?version" through the page fetch plugin; false when
    // the page address is not a web address, a request was already made or the plugin cannot be
    // loaded (the user is told once).
    bool Start(const QUrl& page);
    bool IsRunning() const { return !fetch_.isNull(); }

signals:
    // The answer has been handled: the box was shown and answered, or the check ended silently.
    void Finished();

private:
    void answerArrived(bool ok, const QByteArray& body);

    ProgramPlugins& plugins_;
    QPointer<QObject> fetch_; // the plugin's fetch while it runs
    QUrl page_;
    bool started_ = false;
    int timeoutMs_ = DefaultTimeoutMs;
    qint64 maxBodyBytes_ = DefaultMaxBodyBytes;
};

// Start-up's version check on the maker's download page, owned by owner. When no site address
// is set (or it is unusable) one start-up log line says so and nothing is requested: the result
// is then null. The page fetch comes from the plugins.
VersionCheck* StartVersionCheck(ProgramPlugins& plugins, QObject* owner);

} // namespace morva
