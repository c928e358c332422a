#pragma once

#include <QDateTime>
#include <QStatusBar>
#include <QString>

#include <functional>

// The main window's status bar. Besides plain messages it shows find,
// warning and error messages on gradient bands of their own, and keeps such
// a message on screen for "Environment/Error Display Timeout" seconds even
// when plain messages (status tips, notes, clearings) arrive meanwhile.
class StudioStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    enum Kind { Plain = 0, Find = 1, Warning = 3, Error = 4 };

    explicit StudioStatusBar(QWidget *parent = nullptr, const char *name = nullptr);

    QString messageText() const { return m_messageText; }
    int messageKind() const { return m_messageKind; }

    // The clock every status bar reads; null puts the system clock back.
    // Tests move time with it.
    static void setClock(std::function<QDateTime()> clock);

public Q_SLOTS:
    // Drops the highlighted message; the band goes at the next paint.
    void removeMessage();
    void error(const QString &text);
    void warning(const QString &text);
    void note(const QString &text);
    void find(const QString &text);
    // Every change of the temporary message, clearings included.
    void newText(const QString &text);

Q_SIGNALS:
    void contextMenuRequested(const QPoint &globalPosition);

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void showHighlighted(int kind, const QString &text);
    int bandRight() const;

    QString m_messageText;
    int m_messageKind = Plain;
    bool m_ignoreMessages = false;
};
