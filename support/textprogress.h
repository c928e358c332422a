#pragma once

#include <QObject>
#include <QString>

#include <functional>

// Progress of long operations on a text terminal, written to standard output
// with carriage returns and backspaces only (no other control sequences).

// One line: the task description, a bar of '*' and '.' in brackets and a
// percentage, redrawn only when the stars or the percentage change; the step
// that reaches the total replaces it by "<task> completed in <time>" with
// the rate in units per second when units are set.
class TextProgressBar : public QObject
{
    Q_OBJECT
public:
    // Milliseconds since any fixed moment; the tests inject their own.
    using Clock = std::function<qint64()>;

    explicit TextProgressBar(int width, QObject *parent = nullptr);

    void setClock(Clock clock);

public Q_SLOTS:
    void progress(int step, int steps, const QString &taskDescription, const char *units);
    void progress(int step, int steps, const QString &taskDescription);
    void progress(int step, int steps);
    void progress(int step);
    // Clears the line, prints the text on a line of its own and redraws.
    void message(const QString &text);
    void clearLine();
    void setShowElapsedTime(bool show);
    void setTaskDescription(const QString &description);
    void setUnits(const char *units);

private:
    void draw();
    void complete(int step);

    int m_width;
    int m_total = 0;
    int m_current = 0;
    QString m_description;
    QString m_units;
    int m_barWidth = 0;
    Clock m_clock;
    qint64 m_started = 0;
    bool m_showElapsedTime = true;
    int m_lastCount = -1;
    int m_lastPercent = -1;
};

// A title printed once with the percentage in parentheses kept up to date
// behind it; destroying the indicator ends the line.
class TextProgressIndicator : public QObject
{
    Q_OBJECT
public:
    explicit TextProgressIndicator(const QString &title, QObject *parent = nullptr);
    ~TextProgressIndicator() override;

public Q_SLOTS:
    void setProgress(int total, int done);

private:
    // Takes back `count` characters: "\b \b" each.
    static void erase(int count);

    int m_printedLength = 0;
    int m_lastPercent = -1;
};
