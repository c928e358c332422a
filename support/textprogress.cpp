/*
 * Draws progress on a terminal line by overwriting what it printed before. The bar keeps the
 * current step, the total and what it last drew; each progress call updates these, draws if
 * something visible changed, and finishes the line when the step equals the total. Setting a task
 * description starts the timing and sizes the bar, so it comes before the first step. The
 * indicator is simpler: it remembers how many characters its percentage took and erases just
 * those.
 */
#include "support/textprogress.h"

#include <QElapsedTimer>

#include <algorithm>
#include <climits>
#include <cstdio>

namespace {

// The timer starts at the first call and is shared by all bars, so only differences between two
// readings mean anything.
qint64 monotonicMilliseconds()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return timer.elapsed();
}

// A fraction of a whole as an int, within the int range whatever the inputs.
int truncatedPart(double whole, double fraction)
{
    // Converting a double outside the int range is undefined, hence the clamp before the cast. The
    // cast cuts towards zero: two thirds of 100 gives 66.
    return int(std::clamp(whole * fraction, double(INT_MIN), double(INT_MAX)));
}

} // namespace

TextProgressBar::TextProgressBar(int width, QObject *parent)
    : QObject(parent), m_width(width), m_clock(monotonicMilliseconds)
{
}

// Set the clock before the task description: the start time is read there, and complete subtracts
// it from a later reading of the clock.
void TextProgressBar::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

void TextProgressBar::setTaskDescription(const QString &description)
{
    m_description = description;
    m_barWidth = m_width - int(description.toLatin1().size()) - 10;
    m_started = m_clock();
}

void TextProgressBar::setUnits(const char *units)
{
    m_units = QString::fromLatin1(units);
}

void TextProgressBar::setShowElapsedTime(bool show)
{
    m_showElapsedTime = show;
}

void TextProgressBar::clearLine()
{
    std::fputc('\r', stdout);
    for (int i = 1; i < m_width; ++i)
        std::fputc(' ', stdout);
    std::fputc('\r', stdout);
}

void TextProgressBar::message(const QString &text)
{
    clearLine();
    std::printf("%s\n", text.toUtf8().constData());
    // The line was cleared: draw it again even where nothing changed.
    m_lastCount = m_lastPercent = -1;
    draw();
    std::fflush(stdout);
}

void TextProgressBar::draw()
{
    // No description means no task is running, the state complete leaves behind.
    if (m_description.isEmpty())
        return;
    int percent = 0;
    int count = 0;
    // A total of 0 skips the division and draws an empty bar at 0%.
    if (m_total != 0) {
        const double fraction = double(m_current) / double(m_total);
        percent = truncatedPart(100.0, fraction);
        // More steps than the total fill the bar, never more.
        count = std::clamp(truncatedPart(double(m_barWidth), fraction), 0, std::max(m_barWidth, 0));
    }
    if (count == m_lastCount && percent == m_lastPercent)
        return;
    std::printf("\r%s [", m_description.toUtf8().constData());
    for (int i = 0; i < std::max(m_barWidth, 0); ++i)
        std::fputc(i < count ? '*' : '.', stdout);
    std::printf("] %3d%% ", percent);
    m_lastCount = count;
    m_lastPercent = percent;
}

void TextProgressBar::complete(int step)
{
    clearLine();
    const qint64 elapsed = m_clock() - m_started;
    std::printf("%s completed", m_description.toUtf8().constData());
    if (m_showElapsedTime) {
        if (elapsed > 1000)
            std::printf(" in %0.1f seconds", double(elapsed) / 1000.0);
        else
            std::printf(" in %0.1f milliseconds", double(elapsed));
    }
    if (!m_units.isEmpty()) {
        // Less than a millisecond counts as one, so the rate never divides by zero. 500 units in
        // 250 ms give 2000.0 per second.
        const double seconds = elapsed == 0 ? 0.001 : double(elapsed) / 1000.0;
        std::printf(" (%0.1f %s/sec)", double(step) / seconds, m_units.toUtf8().constData());
    }
    std::fputc('\n', stdout);
    m_units.clear();
    m_description.clear();
    m_lastCount = m_lastPercent = -1;
}

// An empty description, null units and -1 for either number keep the earlier value. A description
// restarts the timing, so pass it with the first step only. The settings precede draw because it
// uses the bar width and total they change.
void TextProgressBar::progress(int step, int steps, const QString &taskDescription, const char *units)
{
    if (!taskDescription.isEmpty())
        setTaskDescription(taskDescription);
    if (units)
        setUnits(units);
    if (steps != -1)
        m_total = steps;
    if (step != -1)
        m_current = step;
    draw();
    if (step == m_total)
        complete(step);
    std::fflush(stdout);
}

void TextProgressBar::progress(int step, int steps, const QString &taskDescription)
{
    progress(step, steps, taskDescription, nullptr);
}

void TextProgressBar::progress(int step, int steps)
{
    progress(step, steps, QString(), nullptr);
}

void TextProgressBar::progress(int step)
{
    progress(step, -1, QString(), nullptr);
}

TextProgressIndicator::TextProgressIndicator(const QString &title, QObject *parent) : QObject(parent)
{
    std::printf("%s ", title.toUtf8().constData());
    std::fflush(stdout);
}

TextProgressIndicator::~TextProgressIndicator()
{
    erase(m_printedLength);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void TextProgressIndicator::erase(int count)
{
    for (int i = 0; i < count; ++i)
        std::fputs("\b \b", stdout);
}

// The first call draws even 0%, as the last percentage starts at -1. snprintf returns the length
// the next call must erase: 6 for " (42%)". Any int fits into the 32 characters.
void TextProgressIndicator::setProgress(int total, int done)
{
    const int percent = total == 0 ? 0 : truncatedPart(100.0, double(done) / double(total));
    if (percent == m_lastPercent)
        return;
    erase(m_printedLength);
    char text[32];
    m_printedLength = std::snprintf(text, sizeof text, " (%d%%)", percent);
    std::fputs(text, stdout);
    m_lastPercent = percent;
    std::fflush(stdout);
}
