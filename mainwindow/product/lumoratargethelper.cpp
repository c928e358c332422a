#include "mainwindow/product/lumoratargethelper.h"

#include "console/debugterminalwidget.h"
#include "mainwindow/product/lumorawindow.h"
#include "mainwindow/product/targetioserverwindow.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QCoreApplication>
#include <QInputDialog>

LumoraTargetHelper::LumoraTargetHelper(LumoraWindow *window)
    : ProjectTargetInterfaceHelperFunctions(window->macroTable()), m_window(window)
{
}

void LumoraTargetHelper::progress(int64_t, int64_t, const QString &text, const QString &, bool)
{
    if (!text.isEmpty())
        m_window->showMessage(text);
}

void LumoraTargetHelper::message(const QString &text, int)
{
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        m_window->showMessage(line);
}

void LumoraTargetHelper::errorMessage(const QString &text)
{
    m_window->displayError(text);
}

bool LumoraTargetHelper::askQuestion(const QString &text)
{
    return StudioMessageBox::message(StudioMessageBox::Question, m_window, QStringLiteral("Target"), QString(), text,
                                     int(StudioDialog::Yes) | int(StudioDialog::DefaultButton),
                                     int(StudioDialog::No) | int(StudioDialog::EscapeButton))
           == StudioDialog::Yes;
}

void LumoraTargetHelper::reportStatus(const QString &text, int level, bool)
{
    if (level == 1)
        m_window->displayError(text);
    else
        m_window->showMessage(text);
}

void LumoraTargetHelper::beginGroup(const QString &text, int, bool, bool)
{
    m_window->showMessage(text);
}

void LumoraTargetHelper::endGroup(const QString &text)
{
    if (!text.isEmpty())
        m_window->showMessage(text);
}

void LumoraTargetHelper::processEvents()
{
    QCoreApplication::processEvents();
}

bool LumoraTargetHelper::runScript(const QString &text, const QString &, const QString &)
{
    return m_window->runScriptText(text);
}

QString LumoraTargetHelper::chooseItem(const QString &title, const QString &label, const QStringList &items)
{
    bool chosen = false;
    const QString item = QInputDialog::getItem(m_window, title, label, items, 0, false, &chosen);
    return chosen ? item : QString();
}

void LumoraTargetHelper::writeTerminal(const QString &text)
{
    if (TargetIOServerWindow *terminal = m_window->debugTerminalWindow())
        terminal->terminal()->appendText(text);
}
