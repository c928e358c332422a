#include "help/web/studionetworkaccessmanager.h"

#include <QList>
#include <QNetworkRequest>
#include <QPair>
#include <QTimer>

namespace {

struct RequestRules
{
    QList<QPair<QRegularExpression, QString>> staticContent;
    QList<QPair<QRegularExpression, QUrl>> redirects;
};

// Freed when the program ends.
RequestRules &rules()
{
    static RequestRules lists;
    return lists;
}

bool matchesWhole(const QRegularExpression &pattern, const QString &text)
{
    const QRegularExpression whole(QRegularExpression::anchoredPattern(pattern.pattern()),
                                   pattern.patternOptions());
    return whole.match(text).hasMatch();
}

} // namespace

StaticContentNetworkReply::StaticContentNetworkReply(QObject *parent) : QNetworkReply(parent) {}

void StaticContentNetworkReply::setContent(const QByteArray &data, const QString &contentType)
{
    m_content = data;
    m_offset = 0;
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    setHeader(QNetworkRequest::ContentLengthHeader, int(m_content.size()));
    QTimer::singleShot(0, this, &QNetworkReply::readyRead);
    QTimer::singleShot(0, this, &QNetworkReply::finished);
}

void StaticContentNetworkReply::setContent(const QString &html)
{
    setContent(html.toUtf8(), QStringLiteral("text/html"));
}

qint64 StaticContentNetworkReply::readData(char *data, qint64 maxSize)
{
    if (m_offset >= m_content.size())
        return -1;
    const qint64 count = std::min(maxSize, qint64(m_content.size()) - m_offset);
    std::copy_n(m_content.constData() + m_offset, count, data);
    m_offset += count;
    return count;
}

StudioNetworkAccessManager::StudioNetworkAccessManager(QObject *parent) : QNetworkAccessManager(parent) {}

void StudioNetworkAccessManager::addStaticContent(const QRegularExpression &pattern, const QString &html)
{
    rules().staticContent.append({pattern, html});
}

void StudioNetworkAccessManager::addRedirect(const QRegularExpression &pattern, const QUrl &target)
{
    rules().redirects.append({pattern, target});
}

int StudioNetworkAccessManager::staticContentIndex(const QUrl &url)
{
    const QString text = url.toString();
    const auto &list = rules().staticContent;
    for (int index = 0; index < list.size(); ++index)
        if (matchesWhole(list.at(index).first, text))
            return list.at(index).second.isNull() ? -1 : index;
    return -1;
}

QString StudioNetworkAccessManager::staticContentAt(int index)
{
    const auto &list = rules().staticContent;
    return index >= 0 && index < list.size() ? list.at(index).second : QString();
}

WebRequestResolution StudioNetworkAccessManager::resolve(const QUrl &url)
{
    WebRequestResolution result{staticContentAt(staticContentIndex(url)), url};
    if (!result.staticContent.isNull())
        return result;
    const QString text = url.toString();
    for (const auto &rule : std::as_const(rules().redirects)) {
        if (matchesWhole(rule.first, text)) {
            result.url = rule.second;
            break;
        }
    }
    return result;
}

QNetworkReply *StudioNetworkAccessManager::createRequest(Operation operation, const QNetworkRequest &request,
                                                         QIODevice *outgoingData)
{
    const WebRequestResolution resolution = resolve(request.url());
    if (!resolution.staticContent.isNull()) {
        auto *reply = new StaticContentNetworkReply;
        reply->setContent(resolution.staticContent);
        return reply;
    }
    if (resolution.url == request.url())
        return QNetworkAccessManager::createRequest(operation, request, outgoingData);
    QNetworkRequest redirected(request);
    redirected.setUrl(resolution.url);
    return QNetworkAccessManager::createRequest(operation, redirected, outgoingData);
}
