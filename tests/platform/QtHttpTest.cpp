#include "Platform/Qt/QtHttp.h"

#include "support/device/Device.h"

#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>

#include <gmock/gmock.h>

namespace briscola::test {
namespace {

/// The real transport against a socket that answers with given bytes.
struct RealHttp : testing::Test, Device {
    RealHttp() {
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] {
                received += socket->readAll().toStdString();
                if (!answer.empty() && received.find("\r\n\r\n") != std::string::npos) {
                    socket->write(answer.c_str());
                    socket->disconnectFromHost();
                }
            });
        });
    }

    HttpResponse exchange(QtHttp& http, std::string bytes) {
        answer = std::move(bytes);
        received.clear();
        HttpResponse result;
        QEventLoop loop;
        http.send({.url = "http://127.0.0.1:" + std::to_string(server.serverPort()), .maxBytes = 10},
                  [&](const HttpResponse& response) {
                      result = response;
                      loop.quit();
                  });
        loop.exec();
        return result;
    }

    QTcpServer server;
    std::string answer;
    std::string received;
};

TEST_F(RealHttp, KeepsCookiesAndReportsEveryIncompleteOrRefusedAnswerAsAFailure) {
    QtHttp http;
    const std::string header = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
    const HttpResponse good = exchange(http, header + "Set-Cookie: id=42\r\nContent-Length: 3\r\n\r\n1=0");
    EXPECT_TRUE(good.ok());
    EXPECT_EQ(good.body, "1=0");

    EXPECT_EQ(exchange(http, "HTTP/1.1 401 No\r\nConnection: close\r\nContent-Length: 3\r\n\r\n1=0").status, 401);
    EXPECT_THAT(received, testing::HasSubstr("Cookie: id=42"));
    EXPECT_FALSE(exchange(http, header + "Content-Length: 9\r\n\r\n1=0").ok());
    EXPECT_FALSE(exchange(http, header + "Content-Length: 11\r\n\r\n1=123456789").ok());

    QtHttp impatient(50ms);
    EXPECT_FALSE(exchange(impatient, "").ok());
}

} // namespace
} // namespace briscola::test
