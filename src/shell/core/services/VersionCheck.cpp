/*
 * Fetches the download page once, reads a version out of its text and offers the page to the user
 * when its revision is higher than the program's own. StartVersionCheck settles the address and
 * makes a VersionCheck, whose Start hands the request to a plugin. The answer comes back through a
 * plain callback to answerArrived, which passes the text of a successful fetch on and then emits
 * Finished. The parsing helpers return an empty optional for text they cannot read, and that ends
 * the check without a box.
 */
#include "shell/core/services/VersionCheck.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/services/MakerSite.h"
#include "shell/core/services/PageFetch.h"
#include "shell/core/services/ProgramPlugins.h"
#include "shell/core/services/Services.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/NewLine.h"
#include "shell/core/text/NumberConversions.h"

namespace morva {

namespace {

// The leading number of a text, rounded halves to even, as a 16-bit integer.
std::optional<qint16> number16(const QString& text)
{
    const std::optional<qint32> n = RoundToLong(Val(text));
    if (!n)
        return std::nullopt;
    return ToInt16(*n);
}

// Splits at the first "."; empty when there is none or it is the first character.
std::optional<std::pair<QString, QString>> splitAtDot(const QString& text)
{
    const qsizetype dot = text.indexOf(u'.');
    if (dot <= 0)
        return std::nullopt;
    return std::make_pair(text.left(dot), text.mid(dot + 1));
}

} // namespace

std::optional<PageVersion> ParsePageVersion(const QString& page)
{
    const qsizetype p = page.indexOf(VersionPageMarker);
    if (p < 0)
        return std::nullopt;
    const QString rest = page.mid(p + VersionPageMarker.size());
    const qsizetype q = rest.indexOf(u'<');
    if (q < 0)
        return std::nullopt;
    // For "V5.0.42" this leaves "5.0.42"; the first split gives "5" and "0.42", the second "0" and
    // "42". The first character is dropped whatever it is.
    const QString v = rest.left(q).toUpper().mid(1); // without the "V"

    const auto first = splitAtDot(v);
    if (!first)
        return std::nullopt;
    const auto second = splitAtDot(first->second);
    if (!second)
        return std::nullopt;
    const auto major = number16(first->first);
    const auto minor = number16(second->first);
    const auto revision = number16(second->second);
    if (!major || !minor || !revision)
        return std::nullopt;
    return PageVersion{*major, *minor, *revision};
}

std::optional<qint16> ProgramRevision(const QString& versionText)
{
    const qsizetype dot = versionText.indexOf(u'.');
    if (dot < 0)
        return std::nullopt;
    return number16(versionText.mid(dot + 1));
}

QString UpdateOfferText(const QString& versionText, int major, int revision)
{
    // The minor number is left out of the text: major 5 with revision 42 reads "V5.42".
    return QStringLiteral("There is a new version of this program available") + NewLine
        + QStringLiteral("You have version ") + versionText + QStringLiteral(". The latest one is V")
        + QString::number(major) + u'.' + QString::number(revision) + NewLine + NewLine + NewLine + NewLine
        + QStringLiteral("Do you want to download the new version?") + NewLine
        + QStringLiteral("If you click Yes you will be taken to the download page online ")
        + QStringLiteral("where you can download the latest version") + NewLine + NewLine;
}

QUrl DownloadPageUrl()
{
    const QString page = MakerSitePage(QStringLiteral("/morva32_dl.htm"));
    if (page.isEmpty())
        return QUrl();
    // StrictMode makes a malformed address invalid instead of repairing it. A query is refused
    // below because VersionQueryUrl would replace it with its own.
    QUrl url(page, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        || url.hasQuery() || url.hasFragment())
        return QUrl();
    return url;
}

QUrl VersionQueryUrl(const QUrl& page)
{
    // Works on a copy: the caller's address stays without the query, and that plain address is the
    // one a Yes opens.
    QUrl url(page);
    url.setQuery(QStringLiteral("version"));
    return url;
}

bool OfferUpdateFromPage(const QString& pageText, const QUrl& page)
{
    const std::optional<PageVersion> latest = ParsePageVersion(pageText);
    if (!latest)
        return false;
    const QString versionText = State().shell.VersionText;
    const std::optional<qint16> own = ProgramRevision(versionText);
    // The revisions alone decide: a version text "V5.39" gives 39, so a page revision of 42 is
    // offered, while 39 or lower is not.
    if (!own || latest->revision <= *own)
        return false;
    const int answer = MsgBox(UpdateOfferText(versionText, latest->major, latest->revision), BoxYesNo + BoxInformation,
                              QStringLiteral("Update available"));
    if (answer == AnswerYes)
        ShellOpen(page.toString());
    return true;
}

VersionCheck::VersionCheck(ProgramPlugins& plugins, QObject* parent)
    : QObject(parent)
    , plugins_(plugins)
{
}

VersionCheck::~VersionCheck()
{
    // The fetch holds this object as a bare context pointer, so one still running must not outlive
    // it. The QPointer is null when the fetch is already gone, and deleting null does nothing.
    delete fetch_.data();
}

bool VersionCheck::Start(const QUrl& page)
{
    const QString scheme = page.scheme().toLower();
    if (started_ || !page.isValid() || page.host().isEmpty()
        || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return false;
    // Set before the plugin is loaded and never cleared, so a failed load also uses up this
    // object's one attempt.
    started_ = true;
    // The fetch is a plugin, loaded only now, so that QtNetwork is not loaded at every start.
    PageFetcher* fetcher = plugins_.Get<PageFetcher>(
        PageFetchPluginFile, QStringLiteral("The program cannot check for a newer version of itself."));
    if (!fetcher)
        return false;
    page_ = page;
    PageFetchLimits limits;
    limits.timeoutMs = timeoutMs_;
    limits.maxBodyBytes = maxBodyBytes_;
    // The lambda captures nothing; the object it reports to travels as the context argument, the
    // first "this" in the FetchPage call.
    const auto done = [](void* context, bool ok, const QByteArray& body) {
        static_cast<VersionCheck*>(context)->answerArrived(ok, body);
    };
    fetch_ = fetcher->FetchPage(VersionQueryUrl(page), limits, done, this, this);
    return true;
}

// Called from the fetch itself, which is why the fetch goes to deleteLater: a direct delete would
// destroy it while its own code is still running.
void VersionCheck::answerArrived(bool ok, const QByteArray& body)
{
    // The fetch's object is done with once it has answered.
    if (fetch_)
        fetch_->deleteLater();
    // Cleared before the box opens, so IsRunning is already false while the user decides.
    fetch_ = nullptr;
    // A body over the limit has already failed the fetch: such a page is not the download page.
    if (ok)
        OfferUpdateFromPage(QString::fromLatin1(body), page_);
    // Also emitted after a failed fetch or a page without a newer version, so a listener need not
    // tell these apart.
    emit Finished();
}

VersionCheck* StartVersionCheck(ProgramPlugins& plugins, QObject* owner)
{
    if (State().shell.MakerSiteAddress.trimmed().isEmpty()) {
        WriteStartupLog(QStringLiteral("Version check skipped: no web site address is set"));
        return nullptr;
    }
    const QUrl page = DownloadPageUrl();
    if (page.isEmpty()) {
        WriteStartupLog(QStringLiteral("Version check skipped: the web site address is not an http or https address"));
        return nullptr;
    }
    auto* check = new VersionCheck(plugins, owner);
    // The result is not passed on: when Start refuses, the caller still gets the object, with
    // IsRunning false and no Finished to come.
    check->Start(page);
    return check;
}

} // namespace morva
