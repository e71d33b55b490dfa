#include "Platform/Qt/QtHttp.h"

#include "Platform/Qt/Convert.h"

#include <QNetworkReply>

namespace briscola {

namespace {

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

HttpResponse responseOf(QNetworkReply& reply) {
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An answer that broke off after its header still has its status.
    if (reply.error() != QNetworkReply::NoError && status < 400)
        return {.error = reply.errorString().toStdString()};
    return {.status = status, .body = reply.isOpen() ? reply.readAll().toStdString() : ""};
}

} // namespace

QtHttp::QtHttp(Millis timeout) {
    _network.setTransferTimeout(static_cast<int>(timeout.count()));
    _network.setAutoDeleteReplies(true);
}

QtHttp::~QtHttp() {
    for (QNetworkReply* reply : _network.findChildren<QNetworkReply*>())
        reply->disconnect();
}

void QtHttp::send(const HttpRequest& request, HttpCallback done) {
    QNetworkReply* reply = request.body ? _network.post(toQtRequest(request), QByteArray::fromStdString(*request.body))
                                        : _network.get(toQtRequest(request));
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, limit = request.maxBytes] {
        if (std::cmp_greater(reply->bytesAvailable(), limit))
            reply->abort();
    });
    QObject::connect(
        reply, &QNetworkReply::finished, reply, [reply, done = std::move(done)] { done(responseOf(*reply)); },
        Qt::SingleShotConnection);
}

} // namespace briscola
