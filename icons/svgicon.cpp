#include "icons/svgicon.h"

#include "icons/studiosvgrenderer.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>

#include <cstdlib>
#include <cstring>

namespace {

// Engines are made on the user-interface thread only: plain counters.
int nextEngineId = 0;
int renderings = 0;

const int renderedSide = 16;

} // namespace

SVGIconEngine::SVGIconEngine(const char *text, bool copy)
    : m_text(copy && text ? strdup(text) : text), m_ownsText(copy && text), m_id(nextEngineId++)
{
}

SVGIconEngine::SVGIconEngine(const SVGIconEngine &source)
    : QIconEngine(source),
      m_text(source.m_ownsText ? strdup(source.m_text) : source.m_text),
      m_ownsText(source.m_ownsText),
      m_id(source.m_id)
{
}

SVGIconEngine::~SVGIconEngine()
{
    if (m_ownsText)
        std::free(const_cast<char *>(m_text));
}

QString SVGIconEngine::key() const
{
    return QStringLiteral("SVGIconEngine");
}

QIconEngine *SVGIconEngine::clone() const
{
    return new SVGIconEngine(*this);
}

QString SVGIconEngine::cacheKey(const QSize &size, QIcon::Mode mode, QIcon::State state) const
{
    // Packed modulo 2^32 and read as a signed number: 32 x 32 gives a
    // negative one, written with a minus sign.
    const quint32 packed = (quint32(size.width()) << 26) | (quint32(size.height()) << 15)
                         | (quint32(mode) << 4) | quint32(state);
    QString key = QStringLiteral("SVGIconEngine_") + QString::number(m_id, 16) + QLatin1Char('_')
                + QString::number(qint32(packed), 16);
    // The packing keeps widths up to 63 and heights up to 2047 apart. Every
    // request is rendered at its own size, so a larger one names its size in
    // full: otherwise 64 x 64 and 128 x 64 would be served each other's picture.
    if (size.width() < 0 || size.width() > 63 || size.height() < 0 || size.height() > 2047)
        key += QLatin1Char('_') + QString::number(size.width()) + QLatin1Char('x')
             + QString::number(size.height());
    return key;
}

int SVGIconEngine::renderCount()
{
    return renderings;
}

void SVGIconEngine::renderPixmap(QPixmap &output, const QSize &box) const
{
    ++renderings;
    StudioSvgRenderer renderer(m_text);
    QSize size = renderer.defaultSize();
    // An unparsable text answers Qt's invalid size, which is not null: it is
    // scaled like any other and gives a transparent picture of the box.
    if (!size.isNull())
        size.scale(box, Qt::KeepAspectRatio);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        output = QPixmap();
        return;
    }
    image.fill(0);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    output = QPixmap::fromImage(image);
}

QPixmap SVGIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    const QString key = cacheKey(size, mode, state);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    // Rendered at the size asked for (the caller has already applied the
    // device pixel ratio): a 32-pixel icon is drawn at 32 pixels, never a
    // 16-pixel picture scaled up.
    renderPixmap(pixmap, size.isEmpty() ? QSize(renderedSide, renderedSide) : size);
    QStyleOption option(0, QStyleOption::SO_Default);
    option.palette = QApplication::palette();
    const QPixmap styled = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
    if (!styled.isNull())
        pixmap = styled;
    if (!pixmap.isNull())
        QPixmapCache::insert(key, pixmap);
    return pixmap;
}

void SVGIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    QPixmap picture = pixmap(rect.size() * ratio, mode, state);
    picture.setDevicePixelRatio(ratio);
    if (!picture.isNull())
        painter->drawPixmap(QRectF(rect), picture, QRectF());
}

SVGIcon::SVGIcon(const char *text, bool copy)
    : QIcon(new SVGIconEngine(text, copy))
{
}
