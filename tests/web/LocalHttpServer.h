/*
 * Listens on a free loopback port as soon as it is built and keeps every accepted socket in held_.
 * Each readyRead is handled by reading what has arrived, recording the request's first line in
 * requestLines and replying as the mode fixed at construction says. Tests build addresses with
 * url() and afterwards check requestLines to see which requests the browser sent.
 */
#pragma once

// A web server on 127.0.0.1 for the browser tests: it answers every request
// with a small page, or never answers (a page that never completes), or
// sends the start of a page and then nothing more.

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace corvane::test {

class LocalHttpServer : public QTcpServer {
public:
    enum class Mode { Answer, Silent, Partial };

    explicit LocalHttpServer(Mode mode = Mode::Answer)
        : mode_(mode)
    {
        // Port 0 lets the system pick a free port, which url() reads back through serverPort().
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                held_.append(socket);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { onRequest(socket); });
            }
        });
    }

    QUrl url(const QString &path = QStringLiteral("/")) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path));
    }

    QList<QByteArray> requestLines;

private:
    void onRequest(QTcpSocket *socket)
    {
        const QByteArray request = socket->readAll();
        const QByteArray firstLine = request.left(request.indexOf("\r\n"));
        if (!firstLine.isEmpty())
            requestLines.append(firstLine);
        // A silent server, or any request that is not a GET, gets no reply and the socket stays
        // open, so the client keeps waiting.
        if (mode_ == Mode::Silent || !firstLine.startsWith("GET "))
            return;
        if (firstLine.contains("/favicon.ico")) {
            socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
            return;
        }
        const QByteArray body
            = "<html><head><title>Served</title></head><body><p>Served page " + firstLine + "</p></body></html>";
        // The header promises 100000 bytes but far fewer follow and the socket is not closed, so
        // the load never completes.
        if (mode_ == Mode::Partial) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 100000\r\n\r\n"
                          "<html><head><title>Partial</title></head><body><p>Partial page</p>");
            return;
        }
        // Content-Length matches the body exactly and the socket is then closed, so the page
        // completes at once.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    Mode mode_;
    QList<QPointer<QTcpSocket>> held_;
};

} // namespace corvane::test
