#pragma once

// Shared by the options tests: environment settings in a temporary
// directory, a small command table, and a message box of the IDE answered
// from a timer.

#include "framework/guibuilder/actions.h"
#include "tests/framework/messageboxanswer.h"
#include "settings/environment/environmentsettings.h"
#include "widgets/actions/studioaction.h"
#include "widgets/dialogs/messageboxtitlelabel.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace optionstest {

// The process's environment settings while it lives, kept in a temporary
// directory.
class TemporaryEnvironmentSettings
{
public:
    TemporaryEnvironmentSettings()
        : m_settings(std::make_unique<EnvironmentSettings>(false, m_directory.filePath(QStringLiteral("shared")),
                                                           m_directory.filePath(QStringLiteral("version")),
                                                           QStringList{QStringLiteral("UTF-8")}))
    {
    }

    bool isValid() const { return m_directory.isValid(); }
    EnvironmentSettings *settings() const { return m_settings.get(); }
    // The store of the values the tests make (store 1).
    Settings *versionStore() const { return m_settings->settingsStore(EnvironmentSettings::VersionStore); }

private:
    QTemporaryDir m_directory;
    std::unique_ptr<EnvironmentSettings> m_settings;
};

inline QKeySequence key(const QString &portable)
{
    return QKeySequence::fromString(portable, QKeySequence::PortableText);
}

inline QString native(const QString &portable)
{
    return key(portable).toString(QKeySequence::NativeText);
}

// A command table without the IDE's commands, holding the commands of a
// window: "name|primary|alternative|status tip" (keys in portable text).
// "plain:" before the name makes a QAction, which has no alternative key.
class CommandTable
{
public:
    explicit CommandTable(const QStringList &descriptions)
        : m_window(std::make_unique<QWidget>()), m_table(new Actions(m_window.get(), Actions::Contents::NoCommands))
    {
        for (const QString &description : descriptions)
            add(description);
    }

    Actions *table() const { return m_table; }
    QWidget *window() const { return m_window.get(); }
    QAction *command(const QString &name) const { return m_table->findCommand(name); }

    // "name=primary|alternative" per command, in creation order.
    QStringList keyLines() const
    {
        QStringList lines;
        for (QAction *command : m_commands) {
            lines.append(command->objectName() + QLatin1Char('=')
                         + command->shortcut().toString(QKeySequence::PortableText) + QLatin1Char('|')
                         + Actions::alternateKey(command).toString(QKeySequence::PortableText));
        }
        return lines;
    }

private:
    void add(const QString &description)
    {
        QStringList parts = description.split(QLatin1Char('|'));
        while (parts.size() < 4)
            parts.append(QString());
        QString name = parts.at(0);
        QAction *command = nullptr;
        if (name.startsWith(QLatin1String("plain:"))) {
            name.remove(0, 6);
            command = new QAction(m_window.get());
            command->setObjectName(name);
        } else {
            auto *studio = new StudioAction(QString(), QString(), QKeySequence(), m_window.get(),
                                            name.toUtf8().constData());
            studio->setAlternateAccel(key(parts.at(2)));
            command = studio;
        }
        Actions::setPrimaryKey(command, key(parts.at(1)));
        command->setStatusTip(parts.at(3));
        m_commands.append(command);
    }

    std::unique_ptr<QWidget> m_window;
    Actions *m_table;
    QList<QAction *> m_commands;
};

using frameworktest::MessageBoxAnswer;

} // namespace optionstest
