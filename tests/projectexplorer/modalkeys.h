#pragma once

// Answers the next modal dialogs of a test with keys, from a timer of the
// dialog's own event loop, and keeps what each message box said. A dialog
// that is still open a while later is closed, so a test never hangs.

#include "widgets/dialogs/studiomessagebox.h"
#include "widgets/dialogs/messageboxtitlelabel.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

namespace modalkeys {

class ModalKeys : public QObject
{
public:
    // Each answer runs on one modal dialog, in turn.
    using Answer = std::function<void(QWidget *)>;

    explicit ModalKeys(QList<Answer> answers) : m_answers(std::move(answers)), m_deadline(10000)
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, &ModalKeys::poll);
        m_timer.start();
    }
    // The heading and text of each message box answered.
    QStringList titles;
    QStringList texts;
    int answered() const { return m_done; }
    // Dialogs that came when no answer was left (closed at once).
    int unexpected() const { return m_unexpected; }

    static Answer key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        return [key, modifiers](QWidget *modal) {
            QWidget *target = modal->focusWidget() ? modal->focusWidget() : modal;
            QTest::keyClick(target, key, modifiers);
        };
    }

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == m_last) {
            if (m_deadline.hasExpired())
                m_timer.stop();
            return;
        }
        if (m_done >= m_answers.size()) {
            // An unexpected dialog: closed so that the test goes on.
            m_last = modal;
            ++m_unexpected;
            if (auto *box = qobject_cast<StudioMessageBox *>(modal))
                qWarning("unexpected box: %s", qPrintable(box->text()));
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            return;
        }
        // Answered once it is the active window, so that its focus widget
        // is the one it gives the keyboard (a loaded machine activates late).
        if (QApplication::activeWindow() != modal->window() && !m_deadline.hasExpired())
            return;
        m_last = modal;
        if (auto *box = qobject_cast<StudioMessageBox *>(modal)) {
            titles.append(box->titleLabel() ? box->titleLabel()->text() : QString());
            texts.append(box->text());
        }
        m_answers.at(m_done++)(modal);
        QPointer<QWidget> answered = modal;
        QTimer::singleShot(2000, this, [answered] {
            if (auto *dialog = qobject_cast<QDialog *>(answered.data()); dialog && dialog->isVisible())
                dialog->reject();
        });
    }

    QList<Answer> m_answers;
    QDeadlineTimer m_deadline;
    QTimer m_timer;
    QPointer<QWidget> m_last;
    int m_done = 0;
    int m_unexpected = 0;
};

} // namespace modalkeys
