/*
 * Painting on the device ends in the engine's text callback, which appends each string with its
 * position in drawing order; pixmaps and state changes are dropped. A test prints to the device
 * and reads the list back through it. The list outlives each painter and grows until it is
 * cleared.
 */
#pragma once

// A paint device that keeps the texts drawn on it with their baseline
// positions (in the painter's coordinates), for tests of text printing.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPointF>
#include <QString>
#include <QVector>

#include <memory>

namespace textrecorder {

struct DrawnText
{
    QPointF position;
    QString text;
};

class RecordingEngine : public QPaintEngine
{
public:
    // AllFeatures keeps QPainter from emulating transformations itself, so positions arrive
    // untransformed.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawTextItem(const QPointF &position, const QTextItem &item) override
    {
        texts.append({position, item.text()});
    }
    Type type() const override { return QPaintEngine::User; }

    QVector<DrawnText> texts;
};

// A page of the given size in pixels at 96 dots per inch.
class RecordingDevice : public QPaintDevice
{
public:
    explicit RecordingDevice(QSize size = QSize(800, 1100)) : m_size(size) {}

    QPaintEngine *paintEngine() const override { return &m_engine; }
    const QVector<DrawnText> &texts() const { return m_engine.texts; }
    void clear() { m_engine.texts.clear(); }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        // 254 / 960 is 25.4 / 96 in whole numbers, rounded down: a width of 800 gives 203200 / 960
        // = 211 millimetres.
        case PdmWidthMM: return m_size.width() * 254 / 960;
        case PdmHeightMM: return m_size.height() * 254 / 960;
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    QSize m_size;
    // Mutable because paintEngine() is const but must hand out a pointer to a non-const engine.
    mutable RecordingEngine m_engine;
};

} // namespace textrecorder
