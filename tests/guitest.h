#pragma once

// Helpers shared by the GUI tests: colours at a point with a tolerance, a
// modal box answered from a timer, and a temporary settings root that is in
// place before any settings object (or the application) exists.

#include <QApplication>
#include <QByteArray>
#include <QColor>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QPoint>
#include <QAbstractButton>

#include <cstdlib>

#include "tests/testrequire.h"

namespace guitest {

// Whether two colours differ by at most `tolerance` in each of red, green,
// blue and alpha.
inline bool colorsNear(const QColor &actual, const QColor &expected, int tolerance)
{
    return std::abs(actual.red() - expected.red()) <= tolerance
        && std::abs(actual.green() - expected.green()) <= tolerance
        && std::abs(actual.blue() - expected.blue()) <= tolerance
        && std::abs(actual.alpha() - expected.alpha()) <= tolerance;
}

// Empty when the pixel at `point` is near `expected`, else what was found
// (for QVERIFY2). A point outside the image is a mismatch, never a crash.
inline QString colorMismatchAt(const QImage &image, QPoint point, const QColor &expected,
                               int tolerance = 8)
{
    if (!image.rect().contains(point))
        return QStringLiteral("(%1,%2) lies outside the %3x%4 image")
            .arg(point.x()).arg(point.y()).arg(image.width()).arg(image.height());
    const QColor actual = image.pixelColor(point);
    if (colorsNear(actual, expected, tolerance))
        return QString();
    return QStringLiteral("(%1,%2) is %3 alpha %4, expected %5 alpha %6 (tolerance %7)")
        .arg(point.x()).arg(point.y())
        .arg(actual.name()).arg(actual.alpha())
        .arg(expected.name()).arg(expected.alpha()).arg(tolerance);
}

#define GUITEST_VERIFY_COLOR(image, point, expected, tolerance)                                  \
    do {                                                                                         \
        const QString mismatch_ = guitest::colorMismatchAt(image, point, expected, tolerance);  \
        QVERIFY2(mismatch_.isEmpty(), qPrintable(mismatch_));                                    \
    } while (false)

// Answers the next modal dialog that opens: a message box with `button`
// (clicked when the box has it, else the box is closed with that result),
// any other dialog with done(button); a negative `button` presses Escape as
// a user would. Make it before the call that opens the box; it watches from
// the event loop of that box. Gives up after `timeoutMs`, long enough for a
// loaded machine to reach the box (a box that came after the answer gave up
// would wait for ever). Subclasses record more of the dialog in `record`.
class ModalAnswer : public QObject
{
public:
    explicit ModalAnswer(int button, int timeoutMs = 60000)
        : m_button(button), m_deadline(timeoutMs)
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }

    bool answered() const { return m_answered; }
    // The text of the message box answered (empty for other dialogs).
    QString text() const { return m_text; }
    QString title() const { return m_title; }

protected:
    // Called with the dialog just before it is answered.
    virtual void record(QWidget *modal)
    {
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            m_text = box->text();
    }

    QString m_text;

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            if (m_deadline.hasExpired())
                m_timer.stop();
            return;
        }
        m_timer.stop();
        m_answered = true;
        m_title = modal->windowTitle();
        record(modal);
        if (m_button < 0) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(modal, &escape);
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            if (QAbstractButton *button = box->button(QMessageBox::StandardButton(m_button))) {
                button->click();
                return;
            }
            box->done(m_button);
        } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
            dialog->done(m_button);
        } else {
            modal->close();
        }
    }

    int m_button;
    QDeadlineTimer m_deadline;
    QTimer m_timer;
    bool m_answered = false;
    QString m_title;
};

// A throw-away home: HOME, XDG_DATA_HOME and TESSARY_ROOT_USER_DIR point into
// a temporary directory while this object lives. Make it before anything
// reads settings; TESSARY_GUI_TEST_MAIN makes one before the application.
class TemporarySettingsRoot
{
public:
    TemporarySettingsRoot()
    {
        for (const char *name : {"HOME", "XDG_DATA_HOME", "TESSARY_ROOT_USER_DIR"}) {
            m_saved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        }
        const QString root = m_directory.path();
        QDir(root).mkpath(QStringLiteral("home"));
        QDir(root).mkpath(QStringLiteral("data"));
        QDir(root).mkpath(QStringLiteral("user"));
        qputenv("HOME", QFile::encodeName(root + QStringLiteral("/home")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("/data")));
        qputenv("TESSARY_ROOT_USER_DIR", QFile::encodeName(root + QStringLiteral("/user")));
    }
    ~TemporarySettingsRoot()
    {
        for (const Saved &saved : m_saved) {
            if (saved.wasSet)
                qputenv(saved.name, saved.value);
            else
                qunsetenv(saved.name);
        }
    }
    TemporarySettingsRoot(const TemporarySettingsRoot &) = delete;
    TemporarySettingsRoot &operator=(const TemporarySettingsRoot &) = delete;

    bool isValid() const { return m_directory.isValid(); }
    QString path() const { return m_directory.path(); }

private:
    struct Saved
    {
        const char *name;
        QByteArray value;
        bool wasSet;
    };
    QTemporaryDir m_directory;
    QList<Saved> m_saved;
};

} // namespace guitest

// The main function of a GUI test: the offscreen platform unless another
// one is asked for, a temporary settings root, then the application.
#define TESSARY_GUI_TEST_MAIN(TestObject)                                                        \
    QTEST_MAIN_WRAPPER(TestObject,                                                               \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                      \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                             \
        guitest::TemporarySettingsRoot settingsRoot;                                             \
        QApplication app(argc, argv);                                                            \
        app.setAttribute(Qt::AA_Use96Dpi, true);)
