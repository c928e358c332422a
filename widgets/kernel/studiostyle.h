#pragma once

#include <QColor>
#include <QProxyStyle>

// Adjusts how the wrapped style draws a handful of controls: branch markers
// of StudioListView trees, dock-widget titles, tool buttons, header labels
// and sections, menu items with a badge or a switch at the right (the text
// after U+21E5; "+++" and "---" are the on and off switches), plain box
// frames, a few metrics, and disabled icons. Widgets are recognised by class
// name, so subclasses count. Everything else goes to the wrapped style.
// The application installs it over the Fusion style.
class StudioStyle : public QProxyStyle
{
    Q_OBJECT

public:
    explicit StudioStyle(QStyle *baseStyle = nullptr);

    // Disabled icons: mode 0 leaves them to the wrapped style, 1 tints them
    // (grey value as alpha), 2 fades them. The values are shared by the
    // whole process.
    static void setDisabledIconTint(const QColor &color);
    static void setDisabledIconOpacity(double factor);
    // Back to mode 0.
    static void resetDisabledIcons();
    static int disabledIconMode();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    QPixmap generatedIconPixmap(QIcon::Mode mode, const QPixmap &pixmap, const QStyleOption *option) const override;
    // A dock widget's close button shows the title-bar close icon at 10 x 10.
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

private:
    void drawBranchMarker(const QStyleOption *option, QPainter *painter) const;
    void drawDockTitle(const QStyleOption *option, QPainter *painter, const QWidget *widget) const;
    void drawHeaderLabel(const QStyleOption *option, QPainter *painter, const QWidget *widget) const;
    void drawMenuItem(const QStyleOption *option, QPainter *painter, const QWidget *widget) const;
    void drawToolButton(const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget) const;
};
