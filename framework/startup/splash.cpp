#include "framework/startup/splash.h"

#include "icons/images.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/widgethelpers.h"
#include "widgets/dialogs/aboutdialog.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace splash {

Splash *current = nullptr;

constexpr int margin = 30;
constexpr int widthInChars = 90;
constexpr int goldenShape = 2;

bool hiddenBySetting()
{
    if (!environmentSettings)
        return false;
    const EnvironmentPropertyValue *value = environmentSettings->setting(QStringLiteral("Environment/Splash Screen"));
    return value && value->intValue() == 1;
}

} // namespace splash

Splash::Splash(QWidget *parent, int timeoutMilliseconds, const QString &message)
    : QFrame(parent, Qt::SplashScreen | Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint),
      m_message(message.isEmpty() ? QStringLiteral("Initializing...") : message)
{
    splash::current = this;
    if (splash::hiddenBySetting())
        setWindowOpacity(0);
    setBackgroundRole(QPalette::Base);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    QFont splashFont = font();
    splashFont.setPointSize(10);
    setFont(splashFont);
    setFixedSize(sizeForChars(splashFont, splash::widthInChars, splash::goldenShape));
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move((area.left() + area.right()) / 2 - width() / 2, (area.top() + area.bottom()) / 2 - height() / 2);
    }
    if (timeoutMilliseconds != 0) {
        auto *timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, &Splash::timeout);
        timer->start(timeoutMilliseconds);
    }
    show();
    repaint();
    processEvents();
}

Splash::~Splash()
{
    if (splash::current == this)
        splash::current = nullptr;
}

Splash *Splash::instance()
{
    return splash::current;
}

void Splash::setMessage(const QString &text)
{
    m_message = text;
    repaint();
    processEvents();
}

void Splash::processEvents()
{
    QCoreApplication::processEvents();
}

void Splash::timeout()
{
    hide();
}

QStringList Splash::lines() const
{
    return QStringList{m_message, QString()} + aboutLines(true);
}

int Splash::firstBaseline() const
{
    return height() - 1 - int(lines().size()) * fontMetrics().lineSpacing() - 29;
}

void Splash::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(0, 0, width() - 1, height() - 1, Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, width() - 1, height() - 1);
    const QPixmap &banner = *splashBannerPixmap();
    const QPixmap &lower = *splashLowerPixmap();
    painter.drawPixmap(splash::margin, splash::margin, banner);
    painter.drawPixmap(width() - 1 - lower.width() - 29, banner.height() + 60, lower);
    painter.setPen(QColor(64, 64, 64));
    const int spacing = fontMetrics().lineSpacing();
    int baseline = firstBaseline();
    for (const QString &line : lines()) {
        painter.drawText(splash::margin, baseline, line);
        baseline += spacing;
    }
}
