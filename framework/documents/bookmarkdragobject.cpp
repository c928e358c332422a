#include "framework/documents/bookmarkdragobject.h"
#include "framework/documents/bookmarkpictures.h"

#include "framework/documents/filetypes.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QDrag>
#include <QUrl>
#include <QWidget>

#include <algorithm>

namespace {

// A plain path travels as a file URL, anything with a protocol as written.
QUrl bookmarkDragUrl(const QString &url)
{
    const QUrl parsed(url);
    return parsed.scheme().isEmpty() ? QUrl::fromLocalFile(url) : parsed;
}

} // namespace

QString BookmarkDragObject::mimeType()
{
    return QStringLiteral("x-zorvik/zorvik-bookmark-item");
}

BookmarkDragObject::BookmarkDragObject(QWidget *dragSource, const char *name, const Bookmark &bookmark)
    : m_source(dragSource), m_bookmark(bookmark)
{
    if (name)
        setObjectName(QString::fromUtf8(name));
    setData(mimeType(), encode(bookmark));
    if (!bookmark.url().isEmpty())
        setUrls({bookmarkDragUrl(bookmark.url())});
}

Qt::DropAction BookmarkDragObject::dragCopy()
{
    // The drag owns this object, so it must not be the drag's parent.
    QObject *source = m_source ? static_cast<QObject *>(m_source.data()) : QCoreApplication::instance();
    auto *drag = new QDrag(source);
    if (QPixmap *icon = bookmarkPixmap(m_bookmark, 1, FileTypes::instance()); icon && !icon->isNull())
        drag->setPixmap(*icon);
    drag->setMimeData(this);
    const Qt::DropAction action = drag->exec(Qt::CopyAction);
    drag->deleteLater();
    return action;
}

QByteArray BookmarkDragObject::encode(const Bookmark &bookmark)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    bookmark.save(stream);
    return bytes;
}

bool BookmarkDragObject::canDecode(const QMimeData *data)
{
    return data && (data->hasFormat(mimeType()) || data->hasUrls());
}

bool BookmarkDragObject::decode(const QMimeData *data, Bookmark &bookmark)
{
    if (!data)
        return false;
    if (data->hasFormat(mimeType())) {
        QByteArray bytes = data->data(mimeType());
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QDataStream stream(&buffer);
        Bookmark dropped;
        dropped.load(stream, Bookmark::currentVersion + 1);
        // Short or damaged data is no record: the URI list stands in.
        if (stream.status() == QDataStream::Ok) {
            bookmark = dropped;
            return true;
        }
    }
    // A URI list may hold comment lines ("# ...") and blank entries, which
    // name no place: the first real URI counts.
    const QList<QUrl> urls = data->urls();
    const auto place = std::find_if(urls.cbegin(), urls.cend(), [](const QUrl &url) {
        return url.isValid() && !(url.scheme().isEmpty() && url.path().isEmpty());
    });
    if (place == urls.cend())
        return false;
    const QUrl &first = *place;
    const QString text = first.isLocalFile() ? first.toLocalFile() : first.toString();
    // The URI is the title too, as other programs give no other.
    bookmark = Bookmark(text, -1, -1, text, 0, 0, 0, QString(), 0);
    return true;
}
