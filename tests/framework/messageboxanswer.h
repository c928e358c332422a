#pragma once

#include "widgets/dialogs/messageboxtitlelabel.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QObject>
#include <QString>
#include <QTimer>

namespace frameworktest {

// Answers the next message box of the IDE that opens: with a button code
// (StudioDialog::Yes, ...) the box finishes with it, with -1 it gets Escape
// as a user would press it. Records the box's caption, heading and text.
// Make it before the call that opens the box; it gives up after `timeoutMs`.
class MessageBoxAnswer : public QObject
{
public:
    explicit MessageBoxAnswer(int code, int timeoutMs = 5000) : m_code(code), m_deadline(timeoutMs)
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }

    bool answered() const { return m_answered; }
    QString caption() const { return m_caption; }
    QString heading() const { return m_heading; }
    QString text() const { return m_text; }

private:
    void poll()
    {
        auto *box = qobject_cast<StudioMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            if (m_deadline.hasExpired())
                m_timer.stop();
            return;
        }
        m_timer.stop();
        m_answered = true;
        m_caption = box->windowTitle();
        m_heading = box->titleLabel() ? box->titleLabel()->text() : QString();
        m_text = box->text();
        if (m_code < 0) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box, &escape);
        } else {
            box->done(m_code);
        }
    }

    int m_code;
    QDeadlineTimer m_deadline;
    QTimer m_timer;
    bool m_answered = false;
    QString m_caption;
    QString m_heading;
    QString m_text;
};

} // namespace frameworktest
