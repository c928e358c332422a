#pragma once

#include <QFrame>
#include <QString>
#include <QStringList>

// The borderless start-up frame centred on the primary screen: a white box
// with the banner at the top left, a second image to the right, and at the
// bottom a status message above the brief about text. Start-up code changes
// the message as it goes; every change repaints at once. At most one exists;
// instance() reaches it.
class Splash : public QFrame
{
    Q_OBJECT

public:
    // Shows itself at once. An empty message shows "Initializing..."; a
    // time-out other than 0 hides the frame after that many milliseconds.
    // With "Environment/Splash Screen" at 1 the frame is fully transparent
    // but otherwise works as usual.
    Splash(QWidget *parent, int timeoutMilliseconds, const QString &message);
    ~Splash() override;

    // The splash screen, or null while none exists.
    static Splash *instance();

    QString message() const { return m_message; }
    // Sets the message, repaints and lets pending events through.
    void setMessage(const QString &text);
    void processEvents();

    // The text block: the message, an empty line, the brief about lines.
    QStringList lines() const;
    // The baseline of the first text line: the block ends with its last
    // baseline the line spacing plus 29 pixels above the frame's last row.
    int firstBaseline() const;

public Q_SLOTS:
    void timeout();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_message;
};
