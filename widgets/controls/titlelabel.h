#pragma once

#include "widgets/kernel/studiolineargradient.h"

#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QString>

// A one-line title that paints itself: an optional pixmap (at the left
// before the text, or at the right edge), the text, a grey second text and a
// rule that runs to the right edge, optionally over a gradient. The text is
// kept apart from QLabel's own, which stays empty.
class TitleLabel : public QLabel
{
    Q_OBJECT

public:
    // Pixmap positions.
    enum PixmapPosition { PixmapLeft = 1, PixmapRight = 2 };

    // A font scale other than 1.0 scales the label's point size.
    explicit TitleLabel(const QString &text, QWidget *parent = nullptr, double fontScale = 1.0);
    TitleLabel(const QPixmap &pixmap, const QString &text, QWidget *parent = nullptr, double fontScale = 1.0);
    ~TitleLabel() override;

    QSize sizeHint() const override;

    void setText(const QString &text);
    QString text() const { return m_text; }
    void setSecondText(const QString &text);
    QString secondText() const { return m_secondText; }
    // A negative spacing keeps the spacing as it is.
    void setPixmap(const QPixmap &pixmap, int spacing = -1);
    QPixmap pixmap() const { return m_pixmap; }
    int pixmapSpacing() const { return m_pixmapSpacing; }
    // 1 at the left, 2 at the right edge, any other value: not drawn.
    void setPixmapPosition(int position);
    int pixmapPosition() const { return m_pixmapPosition; }
    void setSecondTextShown(bool shown);
    bool isSecondTextShown() const { return m_secondTextShown; }
    // An invalid colour paints the text in the palette's window-text colour.
    void setTextColor(const QColor &color);
    QColor textColor() const { return m_textColor; }
    // Drawn only with the pixmap at the left and a valid colour.
    virtual void setRuleColor(const QColor &color);
    QColor ruleColor() const { return m_ruleColor; }
    // Paints the gradient behind everything from now on (it stays on).
    void setGradient(const StudioLinearGradient &gradient);
    bool isGradientShown() const { return m_gradientShown; }

    // The colour of the second text.
    static QColor secondTextColor() { return QColor(64, 64, 64); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyFontScale(double fontScale);

    QPixmap m_pixmap;
    QString m_text;
    QString m_secondText;
    QColor m_textColor;
    int m_pixmapPosition = PixmapLeft;
    int m_pixmapSpacing = 0;
    bool m_secondTextShown = true;
    StudioLinearGradient m_gradient;
    bool m_gradientShown = false;
    QColor m_ruleColor;
};
