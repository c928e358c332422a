#include "mainwindow/studiowindow/menutrace.h"

#include "widgets/actions/commandavailability.h"

#include <QAction>
#include <QEvent>
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QStatusBar>
#include <QTimer>

namespace {

// An entry's name in the record: its command name, else its text without
// the mnemonic mark (submenus and entries made at run time have no name).
QString entryName(const QAction *action)
{
    if (!action->objectName().isEmpty())
        return action->objectName();
    return action->text().remove(QLatin1Char('&'));
}

QString menuTitle(const QMenu *menu)
{
    return menu->title().remove(QLatin1Char('&'));
}

class MenuTrace : public QObject
{
public:
    MenuTrace(QObject *application, const QString &path) : QObject(application), m_file(path)
    {
        // Written anew for each start: a journey reads one session's lines.
        m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::Paint)
            return false;
        auto *menu = qobject_cast<QMenu *>(watched);
        if (!menu)
            return false;
        if (type == QEvent::Show) {
            follow(menu);
            followStatusBars();
            write({QStringLiteral("show"), menuTitle(menu)});
            writeRows(menu);
            m_unpainted.insert(menu);
        } else if (type == QEvent::Hide) {
            m_unpainted.remove(menu);
            write({QStringLiteral("hide"), menuTitle(menu)});
        } else if (m_unpainted.remove(menu)) {
            // The paint event comes before the menu paints: the line follows
            // once the loop is back, the painted rows handed to the screen.
            settleAfter({QStringLiteral("painted"), menuTitle(menu)}, 1);
        }
        return false;
    }

private:
    void follow(QMenu *menu)
    {
        if (m_followed.contains(menu))
            return;
        m_followed.insert(menu);
        connect(menu, &QObject::destroyed, this, [this, menu] { m_followed.remove(menu); });
        // A menu reports its submenus' entries too: each is written once,
        // for the menu that holds it.
        connect(menu, &QMenu::hovered, this, [this, menu](QAction *action) {
            if (!action->associatedObjects().contains(menu))
                return;
            write({QStringLiteral("hover"), menuTitle(menu), entryName(action),
                   action->text().remove(QLatin1Char('&')), action->menu() ? QStringLiteral("1") : QStringLiteral("0")});
        });
        connect(menu, &QMenu::triggered, this, [this, menu](QAction *action) {
            if (!action->associatedObjects().contains(menu))
                return;
            const QString name = entryName(action);
            write({QStringLiteral("trigger"), name});
            settleAfter({QStringLiteral("settled"), name}, settlingPasses);
        });
    }

    // Where the rows are, so that a pointer can be moved onto one.
    void writeRows(QMenu *menu)
    {
        for (QAction *action : menu->actions()) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            const QRect row = menu->actionGeometry(action);
            if (row.isEmpty())
                continue;
            const QPoint at = menu->mapToGlobal(row.topLeft());
            write({QStringLiteral("row"), menuTitle(menu), entryName(action),
                   QStringLiteral("%1 %2 %3 %4").arg(at.x()).arg(at.y()).arg(row.width()).arg(row.height()),
                   action->isEnabled() ? QStringLiteral("1") : QStringLiteral("0"),
                   action->menu() ? menuTitle(action->menu()) : QString(), action->statusTip(),
                   commandUnavailableReason(action)});
        }
    }

    // What the status bars show while a menu is open (a row's status tip).
    void followStatusBars()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *window = qobject_cast<QMainWindow *>(widget);
            QStatusBar *bar = window ? window->findChild<QStatusBar *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
            if (!bar || m_statusBars.contains(bar))
                continue;
            m_statusBars.insert(bar);
            connect(bar, &QObject::destroyed, this, [this, bar] { m_statusBars.remove(bar); });
            connect(bar, &QStatusBar::messageChanged, this, [this](const QString &text) {
                write({QStringLiteral("status"), text});
                settleAfter({QStringLiteral("statussettled"), text}, settlingPasses);
            });
        }
    }

    // The passes of the event loop after a trigger (or a status bar's
    // change) before it counts as settled: commands deferred to the loop (a
    // zero timer, a posted event) have run by then and the repaints they
    // asked for are done, on a loaded machine as on an idle one.
    static constexpr int settlingPasses = 10;

    // Writes the line once the event loop has made `passes` passes.
    void settleAfter(const QStringList &fields, int passes)
    {
        if (passes == 0) {
            write(fields);
            return;
        }
        QTimer::singleShot(0, this, [this, fields, passes] { settleAfter(fields, passes - 1); });
    }

    void write(const QStringList &fields)
    {
        if (!m_file.isOpen())
            return;
        QStringList clean;
        for (QString field : fields)
            clean.append(field.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        m_file.write(clean.join(QLatin1Char('\t')).toUtf8() + '\n');
        m_file.flush();
    }

    QFile m_file;
    QSet<const QMenu *> m_followed;
    // Menus shown and not painted since.
    QSet<const QMenu *> m_unpainted;
    QSet<const QStatusBar *> m_statusBars;
};

} // namespace

void installMenuTrace(QObject *application)
{
    const QString path = qEnvironmentVariable("TESSARY_MENU_TRACE");
    if (path.isEmpty() || !application)
        return;
    application->installEventFilter(new MenuTrace(application, path));
}
