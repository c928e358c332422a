/*
 * Connects a console and a painted display to the calculator engine, which holds the mode, the
 * width and the stack. Typed lines go through inputReady and button commands through process;
 * after either, showState hands the engine's state to the display, which paints from its own copy.
 * The engine reaches back through the window's private CalcpadSurface base to hide the display or
 * clear the log. Errors end as text in the console.
 */
#include "debugwindows/calcpadwindow.h"

#include "console/consolewidget.h"
#include "editor/companions/defaultmonospacefont.h"
#include "icons/images.h"
#include "widgets/kernel/badge.h"
#include "widgets/kernel/studiolineargradient.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int displayHeight = 100;

} // namespace

CalcpadDisplay::CalcpadDisplay(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CalcpadDisplay"));
    setFixedHeight(displayHeight);
}

// update() just schedules a repaint, so several changes in a row may be painted once.
void CalcpadDisplay::setState(const CalcpadEngine::State &state)
{
    m_state = state;
    update();
}

void CalcpadDisplay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int height = this->height();
    const int width = this->width();
    StudioLinearGradient(817).paint(&painter, QRectF(0, 0, width, height), true, 0);
    const StudioLinearGradient badge(50);
    const QPixmap mode = badgePixmap(badge, CalcpadEngine::modeText(m_state.mode), font(), 5, 0, 7);
    painter.drawPixmap(10, 5, mode);
    // The width badge starts 5 pixels after the mode badge, whose left edge is at 10, hence the
    // 15.
    painter.drawPixmap(mode.width() + 15, 5, badgePixmap(badge, QString::number(m_state.width), font(), 5, 0, 7));

    const QFont cells = defaultMonospaceFont(15);
    painter.setFont(cells);
    painter.setPen(QColor(26, 75, 104));
    const int line = QFontMetrics(cells).height();
    // A font height of 0 would divide by zero below.
    if (line <= 0)
        return;
    const int shown = std::min<int>(int(m_state.stack.size()), height / line);
    int top = height - line - (height % line) / 2;
    for (int i = 0; i < shown; ++i, top -= line) {
        // The stack's top is its last element: with three cells, i = 0 reads index 2. Since shown
        // is at most the stack size, the index cannot wrap below zero, and an empty stack skips
        // the loop.
        const std::uint64_t cell = m_state.stack[m_state.stack.size() - 1 - std::size_t(i)];
        painter.drawText(QRect(0, top, width - 11, line), Qt::AlignRight | Qt::AlignVCenter,
                         CalcpadEngine::cellText(cell, m_state.mode, m_state.width));
    }
}

CalcpadWindow::CalcpadWindow(const QString &title, const QIcon &icon, const char *name, QWidget *parent,
                             const char *objectName, Qt::WindowFlags flags)
    : DefaultSitedDockWindow(title, icon, name, parent, objectName, flags),
      m_console(new ConsoleWidget(this, ConsoleWidget::historySetting(QStringLiteral("Environment/Calcpad/Console History")),
                                  nullptr)),
      m_display(new CalcpadDisplay(this)),
      m_engine(this)
{
    // The stretch factors give spare height to the console.
    boxLayout()->addWidget(m_display, 0);
    boxLayout()->addWidget(m_console, 100);
    setFocusProxy(m_console);
    m_display->setState(m_engine.state());
    connect(m_console, &ConsoleWidget::inputReady, this, &CalcpadWindow::inputReady);
    m_console->startInput(QStringLiteral("> "));
}

CalcpadWindow::~CalcpadWindow() = default;

QString CalcpadWindow::defaultDockSite(const QString &, const QString &)
{
    return QStringLiteral("DockRightTop");
}

void CalcpadWindow::inputReady(const QString &line)
{
    const QString failure = m_engine.processLine(line);
    if (!failure.isEmpty())
        m_console->appendText(failure + QLatin1Char('\n'));
    showState();
    // The prompt comes last, so that a failure message stands above it.
    m_console->startInput(QStringLiteral("> "));
}

// When the word throws, showState is skipped and the exception goes on to the caller.
void CalcpadWindow::process(const QString &word)
{
    m_engine.process(word);
    showState();
}

void CalcpadWindow::buttonClicked()
{
    const auto *button = qobject_cast<const QAbstractButton *>(sender());
    if (!button)
        return;
    const QVariant command = button->property("command");
    // The exception is caught here because it must not travel out of a slot into Qt's event
    // delivery.
    try {
        process(command.isValid() ? command.toString() : button->text());
    } catch (const CalcpadError &error) {
        m_console->appendText(error.text() + QLatin1Char('\n'));
    }
}

void CalcpadWindow::setDisplayShown(bool shown)
{
    m_display->setVisible(shown);
}

void CalcpadWindow::clearConsole()
{
    // The log only: the console's own clear would show the prompt at once,
    // before the line's message and the prompt the line ends with.
    m_console->TextLogWidget::clear();
}

void CalcpadWindow::showState()
{
    m_display->setState(m_engine.state());
}

QWidget *makeCalcpadWindow(QWidget *parent, const QString &title, const char *windowName)
{
    return new CalcpadWindow(title, QIcon(*calculatorPixmap()), windowName, parent, windowName);
}
