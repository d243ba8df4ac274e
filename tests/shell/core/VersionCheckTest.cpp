// The on-line version check: the version on the download page, the decision to offer an
// update, and one GET against a small HTTP server on the loopback address.
#include "shell/core/services/ProgramPlugins.h"
#include "shell/core/services/VersionCheck.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/TextFiles.h"
#include "support/Doubles.h"
#include "support/Waits.h"

#include <QHostAddress>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace morva;
using morva::test::Doubles;

namespace {

// The plugins of the program in the build tree.
ProgramPlugins plugins(QStringLiteral(MORVA_PROGRAM_DIR));

// The three numbers are compared only where found is true, so the zeros in the failing rows are
// fillers and not expected results.
struct ParseCase {
    const char* page;
    bool found;
    int major, minor, revision;
};

TEST(VersionCheck, ReadsTheVersionAfterTheMarker)
{
    const ParseCase cases[] = {
        {"<p>Download Morva/PC 32-bit V7.16.21</a>", true, 7, 16, 21},
        {"Download Morva/PC 32-bit v8.0.5<", true, 8, 0, 5},        // the first character is dropped whatever it is
        {"Download Morva/PC 32-bit V7.16.20.5<", true, 7, 16, 20},  // the revision rounds halves to even
        {"Download Morva/PC 32-bit V7.16.21.5<", true, 7, 16, 22},
        {"Download Morva/PC 32-bit V7.16.2 1 beta<", true, 7, 16, 21}, // blanks inside a number are ignored
        {"download morva/pc 32-bit V7.16.21<", false, 0, 0, 0},     // the marker is case-sensitive
        {"Download Morva/PC 32-bitV7.16.21<", false, 0, 0, 0},      // the marker ends in a blank
        {"Download Morva/PC 32-bit V7.16.21", false, 0, 0, 0},      // no "<" after it
        {"Download Morva/PC 32-bit V7<", false, 0, 0, 0},           // no dot
        {"Download Morva/PC 32-bit V.16.21<", false, 0, 0, 0},      // a dot first
        {"Download Morva/PC 32-bit V7.16<", false, 0, 0, 0},        // one dot only
        {"Download Morva/PC 32-bit V7..21<", false, 0, 0, 0},       // the second dot first
        {"Download Morva/PC 32-bit V7.16.70000<", false, 0, 0, 0},  // beyond 16 bits
        {"Download Morva/PC 32-bit V99999.1.2<", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.page);
        const auto v = ParsePageVersion(QString::fromLatin1(c.page));
        EXPECT_EQ(v.has_value(), c.found);
        // EXPECT_EQ does not stop the test, so v may still be empty here when a page was wrongly
        // refused; testing it keeps the lines below from reading an empty optional.
        if (c.found && v) {
            EXPECT_EQ(v->major, c.major);
            EXPECT_EQ(v->minor, c.minor);
            EXPECT_EQ(v->revision, c.revision);
        }
    }
}

TEST(VersionCheck, OffersOnlyANewerRevision)
{
    struct Case {
        const char* pageVersion;
        bool offered;
    };
    const Case cases[] = {
        {"V7.16.21", true},
        {"V7.16.17", true},
        {"V8.0.5", false},  // a higher major version alone is no reason
        {"V7.16.16", false}, // the same revision
        {"V7.16.3", false},
        {"V6.99.300", true}, // a higher revision wins whatever the major version says
    };
    const QUrl page(QStringLiteral("https://maker.example/morva32_dl.htm"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pageVersion);
        // The doubles keep the boxes of earlier calls. Without a reset for each row the second row
        // would find two boxes where the count below allows one at most.
        morva::test::ResetDoubles();
        const QString text = QStringLiteral("<b>Download Morva/PC 32-bit ") + QLatin1String(c.pageVersion)
            + QStringLiteral("</b>");
        EXPECT_EQ(OfferUpdateFromPage(text, page), c.offered);
        EXPECT_EQ(Doubles().messages.boxes.size(), c.offered ? 1 : 0);
    }
}

TEST(VersionCheck, TheOfferNamesBothVersionsAndYesOpensThePage)
{
    const QUrl page(QStringLiteral("https://maker.example/morva32_dl.htm"));
    // The answers are used up in order, one for each box: the first offer gets No, the second Yes.
    Doubles().messages.answers = {AnswerNo, AnswerYes};
    const QString text = QStringLiteral("Download Morva/PC 32-bit V7.16.21<");

    // The result says that an offer was made, not that it was accepted: it is true here although
    // the answer is No.
    ASSERT_TRUE(OfferUpdateFromPage(text, page));
    EXPECT_TRUE(Doubles().shell.opened.isEmpty()); // No opens nothing
    ASSERT_TRUE(OfferUpdateFromPage(text, page));
    ASSERT_EQ(Doubles().shell.opened.size(), 1);
    EXPECT_EQ(Doubles().shell.opened.first(), page); // the page itself, without the query

    const auto& box = Doubles().messages.boxes.first();
    EXPECT_EQ(box.title, QStringLiteral("Update available"));
    EXPECT_EQ(box.style, BoxYesNo + BoxInformation);
    // The page's minor version is left out of the text: 7.16.21 is shown as V7.21. The whole
    // string is compared, so a change to any word or line break of the message must be made here
    // too.
    EXPECT_EQ(box.text, QStringLiteral("There is a new version of this program available\r\n"
                                       "You have version V7.016. The latest one is V7.21\r\n"
                                       "\r\n\r\n\r\n"
                                       "Do you want to download the new version?\r\n"
                                       "If you click Yes you will be taken to the download page online where you "
                                       "can download the latest version\r\n"
                                       "\r\n"));
}

// A bare host gets https, while an http or https scheme and a port are kept as given, and a
// closing slash is not doubled. Blanks alone, another scheme or an address with its own query give
// an empty address.
TEST(VersionCheck, ThePageAddressComesFromTheSiteSetting)
{
    struct Case {
        const char* site;
        const char* page; // empty: no address
    };
    const Case cases[] = {
        {"", ""},
        {"   ", ""},
        {"maker.example", "https://maker.example/morva32_dl.htm"},
        {"https://maker.example/", "https://maker.example/morva32_dl.htm"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/morva32_dl.htm"},
        {"ftp://maker.example", ""},
        {"file:///etc", ""},
        {"https://maker.example/?x=1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.site);
        // DownloadPageUrl takes no argument and reads this shared setting, so it has to be set
        // before each call.
        State().shell.MakerSiteAddress = QLatin1String(c.site);
        EXPECT_EQ(DownloadPageUrl().toString(), QLatin1String(c.page));
    }
    EXPECT_EQ(VersionQueryUrl(QUrl(QStringLiteral("https://maker.example/morva32_dl.htm"))).toString(),
              QStringLiteral("https://maker.example/morva32_dl.htm?version"));
}

// The test sets no site address and expects exactly one log line, so it counts on starting without
// a usable address and with no earlier lines in the log.
TEST(VersionCheck, NoSiteAddressMeansNoRequestAndOneLogLine)
{
    QObject owner;
    EXPECT_EQ(StartVersionCheck(plugins, &owner), nullptr);
    bool ok = false;
    const QStringList log = ReadTextLines(StartupLogFolder() + QStringLiteral("Log.Log"), &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log.first().contains(QStringLiteral("Version check skipped")));
    EXPECT_TRUE(owner.findChildren<VersionCheck*>().isEmpty());
}

// A one-shot HTTP server on 127.0.0.1 that answers every request with a fixed response, or
// never answers when the response is empty.
class PageServer : public QObject {
public:
    explicit PageServer(QByteArray response)
        : response_(std::move(response))
    {
        // Port 0 lets the system pick a free port, so the real number is known only after this
        // call; Page and Port read it from the server.
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                    // A request may arrive in several pieces, so they are gathered until the blank
                    // line that ends the headers. A GET has no body, so the request is then
                    // complete.
                    received_ += socket->readAll();
                    if (!received_.contains("\r\n\r\n") || response_.isEmpty())
                        return;
                    socket->write(response_);
                    // The socket closes only after the pending bytes are written, so the answer is
                    // not cut short.
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QUrl Page() const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/morva32_dl.htm").arg(server_.serverPort()));
    }
    QByteArray RequestLine() const { return received_.left(received_.indexOf("\r\n")); }
    quint16 Port() const { return server_.serverPort(); }

private:
    QTcpServer server_;
    QByteArray response_;
    QByteArray received_;
};

// The length is taken from the body itself, and "Connection: close" agrees with the server, which
// hangs up after its answer.
QByteArray httpAnswer(const QByteArray& body, const QByteArray& status = "200 OK")
{
    return "HTTP/1.1 " + status + "\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(body.size())
        + "\r\nConnection: close\r\n\r\n" + body;
}

// Runs one check against the page and waits until it has been handled.
void runCheck(VersionCheck& check, const QUrl& page)
{
    // The spy is connected before Start so that it cannot miss the signal. Its wait runs the event
    // loop, which the server in this same thread also needs in order to answer. A failed ASSERT
    // leaves only this helper; the calling test goes on.
    QSignalSpy finished(&check, &VersionCheck::Finished);
    ASSERT_TRUE(check.Start(page));
    ASSERT_TRUE(finished.wait(test::EventWaitMs));
}

TEST(VersionCheck, FetchesThePageWithTheVersionQueryAndOffersTheUpdate)
{
    // Longer than 1,024 bytes, with the marker near the end.
    const QByteArray body = "<html><body>" + QByteArray(3000, 'x') + "<h2>Download Morva/PC 32-bit V7.16.30</h2></body></html>";
    PageServer server(httpAnswer(body));
    State().shell.MakerSiteAddress = QStringLiteral("http://127.0.0.1:%1").arg(server.Port());
    Doubles().messages.answers = {AnswerYes};

    QObject owner;
    VersionCheck* check = StartVersionCheck(plugins, &owner);
    ASSERT_NE(check, nullptr);
    // The check has already been started here, but the answer can only come in once the event loop
    // runs, which first happens in the wait below.
    QSignalSpy finished(check, &VersionCheck::Finished);
    ASSERT_TRUE(finished.wait(test::EventWaitMs));

    EXPECT_EQ(server.RequestLine(), QByteArray("GET /morva32_dl.htm?version HTTP/1.1"));
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_TRUE(Doubles().messages.boxes.first().text.contains(QStringLiteral("The latest one is V7.30")));
    ASSERT_EQ(Doubles().shell.opened.size(), 1);
    // The request carried "?version", but the address opened for the user is the plain page.
    EXPECT_EQ(Doubles().shell.opened.first(), server.Page());
    EXPECT_FALSE(check->Start(server.Page())); // one request per check
}

// Each block has its own check, and runCheck passes only if Finished is signalled, so a failure
// must end a check just as a success does. The doubles are looked at once, after all four.
TEST(VersionCheck, FailuresEndTheCheckSilently)
{
    // Revision 30 would be offered if the page were read, so a failure wrongly treated as a page
    // would show up as a box.
    const QByteArray marker = "Download Morva/PC 32-bit V7.16.30<";
    {
        SCOPED_TRACE("an error answer");
        PageServer server(httpAnswer(marker, "404 Not Found"));
        VersionCheck check(plugins);
        runCheck(check, server.Page());
    }
    {
        SCOPED_TRACE("a page over the size cap");
        // The body is over 5,000 bytes against a cap of 4,096, and the marker lies wholly beyond
        // the cap.
        PageServer server(httpAnswer(QByteArray(5000, 'x') + marker));
        VersionCheck check(plugins);
        check.setMaxBodyBytes(4096);
        runCheck(check, server.Page());
    }
    {
        SCOPED_TRACE("no answer within the time-out");
        // The empty response makes the server keep the connection open without answering, so only
        // the time-out can end the check. The braces matter: with parentheses the line would
        // declare a function.
        PageServer server{QByteArray()};
        VersionCheck check(plugins);
        // This must stay shorter than the wait in runCheck, or that wait would give up first.
        check.setTimeoutMs(300);
        runCheck(check, server.Page());
    }
    {
        SCOPED_TRACE("a refused connection");
        quint16 port = 0;
        {
            // The inner scope borrows a free port and gives it back when the server is destroyed,
            // so nothing listens there when the check connects.
            QTcpServer closed;
            ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
            port = closed.serverPort();
        }
        VersionCheck check(plugins);
        runCheck(check, QUrl(QStringLiteral("http://127.0.0.1:%1/morva32_dl.htm").arg(port)));
    }
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
    EXPECT_TRUE(Doubles().errorBox.shown.isEmpty());
    EXPECT_TRUE(Doubles().shell.opened.isEmpty());
}

TEST(VersionCheck, WithoutTheFetchPluginNothingIsRequestedAndTheUserIsToldOnce)
{
    QTemporaryDir folder; // a plugin folder without the plugin
    ProgramPlugins none(folder.path());
    // Both rounds share one ProgramPlugins but use a new check each, so "once" has to hold across
    // checks. In round 0 there is no box after Start, and one after the events are processed; in
    // round 1 there is still that one, before and after.
    for (int round = 0; round < 2; ++round) {
        VersionCheck check(none);
        EXPECT_FALSE(check.Start(QUrl(QStringLiteral("http://127.0.0.1:9/morva32_dl.htm"))));
        EXPECT_FALSE(check.IsRunning());
        EXPECT_EQ(Doubles().messages.boxes.size(), round) << "shown once the event loop is back, and once only";
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_TRUE(Doubles().messages.boxes.first().text.contains(QStringLiteral("cannot check for a newer version")));
    EXPECT_TRUE(Doubles().messages.boxes.first().text.contains(folder.filePath(QStringLiteral("morva_fetch.so"))));
    bool ok = false;
    const QStringList log = ReadTextLines(StartupLogFolder() + QStringLiteral("Log.Log"), &ok);
    ASSERT_TRUE(ok);
    // Two failed starts leave a single line, so the log too is written once only.
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log.first().startsWith(QStringLiteral("Plugin not loaded: ") + folder.filePath(QStringLiteral("morva_fetch.so"))));
}

} // namespace
