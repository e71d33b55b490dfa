/*
 * Sends every request through one QNetworkAccessManager, so they share its cookies, and fails
 * answers that stall or come too slowly.
 */
#pragma once

#include "Platform/Http.h"

#include <QNetworkAccessManager>

namespace briscola {

class QtHttp : public HttpTransport {
public:
    explicit QtHttp(Millis stallTimeout = kHttpTimeout, HttpRate leastRate = kHttpLeastRate);
    ~QtHttp() override;

    void send(const HttpRequest& request, HttpCallback done) override;

private:
    QNetworkAccessManager _network;
    HttpRate _leastRate;
};

} // namespace briscola
