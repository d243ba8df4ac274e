// The version check's page fetch: a plugin (PageFetch.h), loaded when a check is started, so that
// start-up does not load QtNetwork and the libraries it needs.
#include "shell/core/services/PageFetch.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace {

// One GET: the body is read as it comes, up to the limit; a longer body ends the fetch as
// failed. Deleting the object abandons the request without a call.
class PageGet : public QObject {
public:
    PageGet(const QUrl& url, const morva::PageFetchLimits& limits, morva::PageFetchDone done, void* context,
            QObject* parent)
        : QObject(parent)
        , network_(new QNetworkAccessManager(this))
        , maxBodyBytes_(limits.maxBodyBytes)
        , done_(done)
        , context_(context)
    {
        QNetworkRequest request(url);
        request.setTransferTimeout(limits.timeoutMs);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        request.setMaximumRedirectsAllowed(limits.maxRedirects);
        reply_ = network_->get(request);
        connect(reply_, &QNetworkReply::readyRead, this, &PageGet::readPiece);
        connect(reply_, &QNetworkReply::finished, this, &PageGet::answerArrived);
    }
    ~PageGet() override
    {
        if (reply_) {
            reply_->disconnect(this);
            reply_->abort();
        }
    }

private:
    void readPiece()
    {
        if (!reply_ || tooLarge_ || !reply_->isOpen())
            return;
        body_ += reply_->read(maxBodyBytes_ + 1 - body_.size());
        if (body_.size() > maxBodyBytes_) {
            tooLarge_ = true;
            body_.clear();
            reply_->abort();
        }
    }
    void answerArrived()
    {
        QNetworkReply* reply = reply_;
        if (!reply)
            return;
        readPiece();
        const bool ok = reply->error() == QNetworkReply::NoError && !tooLarge_;
        reply_ = nullptr;
        reply->deleteLater();
        const QByteArray body = ok ? body_ : QByteArray();
        body_.clear();
        done_(context_, ok, body);
    }

    QNetworkAccessManager* network_;
    QPointer<QNetworkReply> reply_;
    QByteArray body_;
    bool tooLarge_ = false;
    qint64 maxBodyBytes_;
    morva::PageFetchDone done_;
    void* context_;
};

// The plugin's object: each fetch is one PageGet.
class PageFetchPlugin : public QObject, public morva::PageFetcher {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID MorvaPageFetcher_iid)
    Q_INTERFACES(morva::PageFetcher)

public:
    QObject* FetchPage(const QUrl& url, const morva::PageFetchLimits& limits, morva::PageFetchDone done, void* context,
                       QObject* parent) override
    {
        return new PageGet(url, limits, done, context, parent);
    }
};

} // namespace

#include "PageFetch.moc"
