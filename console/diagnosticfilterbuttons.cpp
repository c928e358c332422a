/*
 * Sorts build-log lines into five kinds, counts them on toggle buttons and tells the log which
 * kinds to hide. A line goes through buttonFor(), which picks its button; countLine() raises the
 * count there and hides() reads the on state. Counting only marks a button as dirty, and a timer
 * later refreshes the dirty ones together, so a fast build does not lay out the row for each line.
 * A click, a changed setting and setOn() all end in switchTo(), whose signal the row passes on as
 * buttonToggled().
 */
#include "console/diagnosticfilterbuttons.h"

#include "console/buildlogsettings.h"
#include "console/diagnostictextlogline.h"
#include "settings/environment/environmentpropertyvalue.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

DiagnosticFilterButton::DiagnosticFilterButton(const QString &name, const QPixmap *pixmap, bool hideWhenEmpty,
                                               EnvironmentPropertyValue *setting, QWidget *parent)
    : QWidget(parent), m_name(name), m_pixmap(pixmap), m_hideWhenEmpty(hideWhenEmpty), m_setting(setting)
{
    setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
    // Gives the button its text and visibility even if the setting is off, as switchTo(false) then
    // returns at once because m_on starts as false.
    updateText(true);
    switchTo(m_setting ? m_setting->booleanValue() : true);
    // Connected after the first switchTo(), so the value written there does not come back as a
    // change.
    if (m_setting)
        connect(m_setting, &EnvironmentPropertyValue::changed, this, &DiagnosticFilterButton::propertyChanged);
}

void DiagnosticFilterButton::switchTo(bool on)
{
    if (on == m_on)
        return;
    // Stored before the setting is written: if that write leads back here through
    // propertyChanged(), the values already agree and the call ends.
    m_on = on;
    if (m_setting)
        m_setting->setValue(on);
    // Forced because the tool tip changes between "Hide" and "Show" while the count, and so the
    // dirty mark, stays the same.
    updateText(true);
    update();
    Q_EMIT toggled(on);
}

void DiagnosticFilterButton::setOn(bool on)
{
    switchTo(on);
}

void DiagnosticFilterButton::propertyChanged()
{
    if (m_setting)
        switchTo(m_setting->booleanValue());
}

void DiagnosticFilterButton::mousePressEvent(QMouseEvent *)
{
    switchTo(!m_on);
}

void DiagnosticFilterButton::setLabel(const QString &text)
{
    // Lasts until the next updateText() that is not skipped, which builds the label from the count
    // again.
    m_label = text;
    updateGeometry();
    update();
}

void DiagnosticFilterButton::resetCount()
{
    // A count that is already 0 leaves the text right, so the button is not marked for a refresh.
    if (m_count == 0)
        return;
    m_count = 0;
    m_dirty = true;
}

void DiagnosticFilterButton::increment()
{
    ++m_count;
    m_dirty = true;
}

void DiagnosticFilterButton::updateText(bool force)
{
    if (!m_dirty && !force)
        return;
    // Only 1 is singular: "0 Errors", "1 Error", "2 Errors".
    const QString plural = m_count == 1 ? QString() : QStringLiteral("s");
    m_label = QString::number(m_count) + QLatin1Char(' ') + m_name + plural;
    // The tool tip leaves out a count of 0: "Hide 3 Error Lines", but "Hide Error Lines".
    const QString tail = m_count > 0
        ? QString(QString::number(m_count) + QLatin1Char(' ') + m_name + QStringLiteral(" Line") + plural)
        : QString(m_name + QStringLiteral(" Lines"));
    setToolTip((m_on ? tr("Hide") : tr("Show")) + QLatin1Char(' ') + tail);
    if (m_hideWhenEmpty)
        setVisible(m_count > 0);
    updateGeometry();
    update();
    m_dirty = false;
}

QSize DiagnosticFilterButton::sizeHint() const
{
    const QSize text = QFontMetrics(font()).size(Qt::TextSingleLine, m_label);
    if (!m_pixmap)
        return QSize(text.width() + 16, text.height());
    // The 20 spare pixels are shared out in paintEvent(): 8 before the icon, 3 between icon and
    // text, 9 after the text. Change both places together.
    return QSize(text.width() + m_pixmap->width() + 20, qMax(text.height(), m_pixmap->height()));
}

void DiagnosticFilterButton::paintEvent(QPaintEvent *)
{
    // The pill is drawn at the hinted width, which the fixed horizontal size policy asks the
    // layout to give.
    const int w = sizeHint().width();
    const int h = height();
    QPainter painter(this);
    if (m_on)
        painter.setPen(QApplication::palette().color(QPalette::Highlight));
    else
        painter.setPen(QPen(QApplication::palette().mid(), 0.5, Qt::SolidLine, Qt::SquareCap));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawRoundedRect(QRectF(0, 0, w - 1, h - 1), 7, 7);
    painter.setPen(palette().color(QPalette::ButtonText));
    if (m_pixmap)
        painter.drawPixmap(8, h / 2 - m_pixmap->height() / 2, *m_pixmap);
    // Right-aligned, so the text clears the icon by itself. With a text of 50 and an icon of 16
    // pixels, w is 86, the icon covers 8 to 23 and the text 27 to 76.
    painter.drawText(QRect(QPoint(0, 0), QPoint(w - 10, h - 1)), Qt::AlignRight | Qt::AlignVCenter, m_label);
}

namespace {

// The buttons in their order: name, margin icon kind (0 none), hidden
// while empty, setting.
struct ButtonRow
{
    const char *name;
    int marginKind;
    bool hideWhenEmpty;
    const char *setting;
};

// The order must match the member list in the constructor below, which pairs the two by index.
// "Error" alone stays visible at a count of 0.
const ButtonRow buttonRows[] = {
    {"Error", DiagnosticTextLogLine::ErrorMargin, false, "Environment/Build Log/Show Errors"},
    {"Warning", DiagnosticTextLogLine::WarningMargin, true, "Environment/Build Log/Show Warnings"},
    {"Note", DiagnosticTextLogLine::NoteMargin, true, "Environment/Build Log/Show Notes"},
    {"Command", DiagnosticTextLogLine::CommandMargin, true, "Environment/Build Log/Show Command Lines"},
    {"Other", 0, true, "Environment/Build Log/Show Other Lines"},
};

} // namespace

DiagnosticFilterButtons::DiagnosticFilterButtons(QWidget *parent) : QWidget(parent)
{
    setFont(QApplication::font());
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Addresses of the fields, so that the loop can fill each one from the table row of the same
    // index.
    DiagnosticFilterButton **members[] = {&m_errorButton, &m_warningButton, &m_noteButton, &m_commandButton,
                                        &m_otherButton};
    // The other methods use all five buttons without a null check, so each must be created here.
    for (int i = 0; i < 5; ++i) {
        const ButtonRow &row = buttonRows[i];
        auto *button = new DiagnosticFilterButton(QString::fromLatin1(row.name),
                                                  row.marginKind ? diagnosticMarginPixmap(row.marginKind) : nullptr,
                                                  row.hideWhenEmpty, buildlogsettings::setting(row.setting), this);
        *members[i] = button;
        layout->addWidget(button);
        connect(button, &DiagnosticFilterButton::toggled, this, &DiagnosticFilterButtons::buttonToggled);
    }
    m_updateTimer = new QTimer(this);
    m_updateTimer->setSingleShot(true);
    m_updateTimer->setInterval(250);
    connect(m_updateTimer, &QTimer::timeout, this, &DiagnosticFilterButtons::updateButtons);
}

DiagnosticFilterButton *DiagnosticFilterButtons::buttonFor(const DiagnosticTextLogLine *line) const
{
    if (!line)
        return nullptr;
    // The line type is looked at before the severity, so a command line counts as a command
    // whatever its diagnostic says. Output is tested from error to warning to note, and what is
    // left goes to "Other".
    switch (line->lineType) {
    case DiagnosticTextLogLine::LineTypeAlwaysShown:
        return nullptr;
    case DiagnosticTextLogLine::LineTypeCommand:
        return m_commandButton;
    case DiagnosticTextLogLine::LineTypeOutput:
        if (line->isError())
            return m_errorButton;
        if (line->isWarning())
            return m_warningButton;
        return line->diagnostic.severity() == Bookmark::Note ? m_noteButton : m_otherButton;
    default:
        return m_otherButton;
    }
}

bool DiagnosticFilterButtons::countLine(const DiagnosticTextLogLine *line)
{
    DiagnosticFilterButton *button = buttonFor(line);
    if (!button)
        return false;
    // Counted even while the button is off, so the label also tells how many lines are hidden.
    button->increment();
    startUpdateTimer();
    return line->isError() || line->isWarning();
}

bool DiagnosticFilterButtons::hides(const DiagnosticTextLogLine *line) const
{
    const DiagnosticFilterButton *button = buttonFor(line);
    // A line without a button, or a null one, is never hidden.
    return button && !button->isOn();
}

bool DiagnosticFilterButtons::anyHidden() const
{
    for (const DiagnosticFilterButton *button :
         {m_errorButton, m_warningButton, m_noteButton, m_commandButton, m_otherButton}) {
        if (!button->isOn())
            return true;
    }
    return false;
}

void DiagnosticFilterButtons::showAll()
{
    for (DiagnosticFilterButton *button :
         {m_errorButton, m_warningButton, m_noteButton, m_commandButton, m_otherButton})
        button->setOn(true);
}

void DiagnosticFilterButtons::resetCounts()
{
    for (DiagnosticFilterButton *button :
         {m_errorButton, m_warningButton, m_noteButton, m_commandButton, m_otherButton})
        button->resetCount();
    // Shows the zeros at once. A timer still running does no harm: it finds only buttons that were
    // counted on since.
    updateButtons();
}

void DiagnosticFilterButtons::startUpdateTimer()
{
    // Restarting a running timer would put off the refresh for as long as lines keep arriving less
    // than 250 ms apart.
    if (!m_updateTimer->isActive())
        m_updateTimer->start();
}

void DiagnosticFilterButtons::updateButtons()
{
    // Holds back painting while labels, sizes and visibility change, so the row is repainted once
    // instead of button by button.
    setUpdatesEnabled(false);
    for (DiagnosticFilterButton *button :
         {m_errorButton, m_warningButton, m_noteButton, m_commandButton, m_otherButton})
        button->updateText(false);
    setUpdatesEnabled(true);
}
