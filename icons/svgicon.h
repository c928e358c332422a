#pragma once

#include <QIcon>
#include <QIconEngine>

// An icon engine over an SVG text. Every request is rendered to fit the
// requested size in device pixels (painting applies the device pixel ratio),
// passed through
// the application style for the icon mode and kept in QPixmapCache under a
// key of the engine's id, the requested size, the mode and the state.
//
// Without the copy flag the engine refers to the caller's text, which must
// outlive it (the built-in texts are constant data); with it the engine keeps
// its own copy and releases it when it dies. A clone has the source's id, so
// it shares the source's cache entries, and a copy of its own when the source
// owns one.
class SVGIconEngine : public QIconEngine
{
public:
    SVGIconEngine(const char *text, bool copy);
    ~SVGIconEngine() override;
    SVGIconEngine &operator=(const SVGIconEngine &) = delete;

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QString key() const override;
    QIconEngine *clone() const override;

    // Renders the text into a transparent pixmap fitting `box` (aspect ratio
    // kept); a document of null size gives a null pixmap.
    void renderPixmap(QPixmap &output, const QSize &box) const;

    int id() const { return m_id; }
    bool ownsText() const { return m_ownsText; }
    const char *text() const { return m_text; }
    // The cache key of a request, e.g. "SVGIconEngine_0_40080001"; a size the
    // packed number cannot hold apart (wider than 63 or taller than 2047
    // pixels) adds "_<width>x<height>".
    QString cacheKey(const QSize &size, QIcon::Mode mode, QIcon::State state) const;

    // How many renderings all engines of the process have made: tests tell a
    // cache hit from a fresh rendering by it.
    static int renderCount();

private:
    SVGIconEngine(const SVGIconEngine &source);

    const char *m_text;
    bool m_ownsText;
    int m_id;
};

// An icon drawn by a new SVGIconEngine over the text (the icon owns the
// engine); otherwise an ordinary QIcon.
class SVGIcon : public QIcon
{
public:
    SVGIcon(const char *text, bool copy);
    explicit SVGIcon(const QPixmap &pixmap) : QIcon(pixmap) {}
    SVGIcon(const QIcon &icon) : QIcon(icon) {}
};
