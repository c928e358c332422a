#pragma once

// The IDE's request rules for web content: pages held in memory (static
// content) and address rewrites (redirects), two process-wide lists that
// only grow, earlier rules first. A `StudioNetworkAccessManager` applies them
// to the requests of its network users; the web views apply the same
// resolution through their request interceptor and the static content
// scheme (webschemes.h).

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QString>
#include <QUrl>

// A reply holding the whole of its content: read as a sequential device,
// with readyRead() and then finished() sent after the caller of setContent
// has returned.
class StaticContentNetworkReply : public QNetworkReply
{
    Q_OBJECT

public:
    explicit StaticContentNetworkReply(QObject *parent = nullptr);

    void setContent(const QByteArray &data, const QString &contentType);
    void setContent(const QString &html);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_content.size() - m_offset; }
    void abort() override {}

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_content;
    qint64 m_offset = 0;
};

// What the rules make of an address: the static page that answers it (a
// null text when none does), else the address after the first matching
// redirect (the address itself without one).
struct WebRequestResolution
{
    QString staticContent;
    QUrl url;
};

class StudioNetworkAccessManager : public QNetworkAccessManager
{
    Q_OBJECT

public:
    explicit StudioNetworkAccessManager(QObject *parent = nullptr);

    // Append a rule; a pattern must match the whole address text.
    static void addStaticContent(const QRegularExpression &pattern, const QString &html);
    static void addRedirect(const QRegularExpression &pattern, const QUrl &target);
    // The rules applied to `url` (its text without formatting options).
    static WebRequestResolution resolve(const QUrl &url);
    // The static page of a rule by its place in the list (the static content
    // scheme's addresses name it); a null text for no such rule.
    static QString staticContentAt(int index);
    // The place of the first static rule answering `url`; -1 for none.
    static int staticContentIndex(const QUrl &url);

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request,
                                 QIODevice *outgoingData) override;
};
