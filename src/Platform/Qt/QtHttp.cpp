#include "Platform/Qt/QtHttp.h"

#include "Platform/Qt/Convert.h"

#include <QNetworkReply>
#include <QTimer>

#include <algorithm>
#include <array>
#include <memory>

namespace briscola {

namespace {

/// What Qt keeps of an answer that has not been taken yet. While that much waits it reads no more from the socket,
/// so an answer that comes faster than it is taken waits in the sender's buffers, not in ours.
constexpr qint64 kReadBufferBytes = qint64{64} * 1024;

/// How often in each span of the least rate the pace of an answer is looked at. An answer that falls to a trickle
/// fails within a span and this fraction of one.
constexpr int kLooksPerSpan = 4;

/// An answer on its way: what has been taken of it, and why it was cut off, if it was.
struct Download {
    std::size_t limit;
    std::string body;
    std::string failure;
};

/// What had been taken of an answer at each of the last looks at its pace, the oldest a span ago.
struct Pace {
    std::array<std::size_t, kLooksPerSpan> taken{};
    std::size_t looks = 0;

    /// Whether the answer, now that `total` of it has been taken, has kept to `least` over the last span. The first
    /// span is judged only once it is over.
    bool kept(std::size_t total, const HttpRate& least) {
        std::size_t& spanAgo = taken[++looks % kLooksPerSpan];
        const bool enough = looks < kLooksPerSpan || total - spanAgo >= least.bytes;
        spanAgo = total;
        return enough;
    }
};

QNetworkRequest toQtRequest(const HttpRequest& request) {
    QNetworkRequest result(QUrl(toQt(request.url)));
    if (request.body)
        result.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    if (!request.bearerToken.empty())
        result.setRawHeader("Authorization", QByteArray::fromStdString("Bearer " + request.bearerToken));
    // Either may carry a token, which must not follow a redirect to another server.
    if (request.body || !request.bearerToken.empty())
        result.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    return result;
}

void cutOff(QNetworkReply& reply, Download& download, std::string why) {
    download.failure = std::move(why);
    reply.abort();
}

/// Takes what has come, unless that would pass the limit: then the answer is cut off and none of it is taken.
void take(QNetworkReply& reply, Download& download) {
    const qint64 available = reply.isOpen() ? reply.bytesAvailable() : 0;
    if (available <= 0 || !download.failure.empty())
        return;
    const std::size_t had = download.body.size();
    if (std::cmp_greater(available, download.limit - had)) {
        cutOff(reply, download, "the answer is too long");
        return;
    }
    const std::size_t needed = had + static_cast<std::size_t>(available);
    // Grown as a string would grow, but never beyond the limit.
    if (needed > download.body.capacity())
        download.body.reserve(std::min(std::max(needed, 2 * download.body.capacity()), download.limit));
    download.body.resize(needed);
    const qint64 got = reply.read(download.body.data() + had, available);
    download.body.resize(had + static_cast<std::size_t>(std::max<qint64>(got, 0)));
}

HttpResponse responseOf(const QNetworkReply& reply, Download& download) {
    if (!download.failure.empty())
        return {.error = download.failure};
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An answer that broke off after its header still has its status.
    if (reply.error() != QNetworkReply::NoError && status < 400)
        return {.error = reply.errorString().toStdString()};
    return {.status = status, .body = std::move(download.body)};
}

} // namespace

QtHttp::QtHttp(Millis stallTimeout, HttpRate leastRate) : _leastRate(leastRate) {
    _network.setTransferTimeout(static_cast<int>(stallTimeout.count()));
    _network.setAutoDeleteReplies(true);
}

QtHttp::~QtHttp() {
    for (QNetworkReply* reply : _network.findChildren<QNetworkReply*>())
        reply->disconnect();
}

void QtHttp::send(const HttpRequest& request, HttpCallback done) {
    QNetworkReply* reply = request.body ? _network.post(toQtRequest(request), QByteArray::fromStdString(*request.body))
                                        : _network.get(toQtRequest(request));
    // A post starts on the next turn of the event loop, and a size set before that never reaches the thread that
    // reads the socket; so it is set again once the request is under way.
    reply->setReadBufferSize(kReadBufferBytes);
    QMetaObject::invokeMethod(
        reply, [reply] { reply->setReadBufferSize(kReadBufferBytes); }, Qt::QueuedConnection);
    const auto download = std::make_shared<Download>(Download{.limit = request.maxBytes, .body = {}, .failure = {}});
    // Each piece is taken and counted as it comes, so the limit holds however fast the answer is.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, download] { take(*reply, *download); });
    // A timer of the reply's own, so that it and what it holds go with the reply.
    auto* looks = new QTimer(reply);
    // So that a span is as long as it says, and the first is judged only once it is over.
    looks->setTimerType(Qt::PreciseTimer);
    QObject::connect(looks, &QTimer::timeout, reply, [reply, download, pace = Pace{}, least = _leastRate]() mutable {
        if (!reply->isFinished() && !pace.kept(download->body.size(), least))
            cutOff(*reply, *download, "the answer came too slowly");
    });
    looks->start(_leastRate.per / kLooksPerSpan);
    QObject::connect(
        reply, &QNetworkReply::finished, reply,
        [reply, download, done = std::move(done)] {
            take(*reply, *download);
            done(responseOf(*reply, *download));
        },
        Qt::SingleShotConnection);
}

} // namespace briscola
