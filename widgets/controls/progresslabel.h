#pragma once

#include <QList>
#include <QString>
#include <QWidget>

// A one-line progress display: a small framed bar filled with a done and a
// remaining gradient, followed by a status text. The whole state can be
// saved on a stack and restored.
class ProgressLabel : public QWidget
{
    Q_OBJECT

public:
    explicit ProgressLabel(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags flags = {});

    int progress() const { return m_state.progress; }
    int totalSteps() const { return m_state.totalSteps; }
    QString text() const { return m_state.text; }
    int doneWidth() const { return m_state.doneWidth; }
    int remainingWidth() const { return m_state.remainingWidth; }
    int maximumBarWidth() const { return m_maximumBarWidth; }
    void setMaximumBarWidth(int width);

    void pushState();
    // False (and no change) when nothing was pushed.
    bool popState();
    // Computes and stores the bar's part widths; true when they changed.
    bool recomputeBarWidths();
    int barWidth() const;

public Q_SLOTS:
    void setTotalSteps(int steps);
    void setProgress(int progress);
    void setText(const QString &text);
    void incrementProgress(int by);
    void incrementProgress();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct State
    {
        int progress = 0;
        int totalSteps = 1;
        int doneWidth = 0;
        int remainingWidth = 0;
        QString text;
    };

    State m_state;
    QList<State> m_savedStates;
    int m_maximumBarWidth = 150;
};
