// External tools, web search commands, web-page windows and web-page dialogs
// declared by the GUI definition. The objects of the later subsystems are made
// through the host; the builder only reads the definition.

#include "framework/guibuilder/guibuilder.h"

#include "icons/iconregistry.h"
#include "icons/svgicon.h"
#include "framework/guibuilder/studiowebviewdialogfactory.h"
#include "settings/macros/macrotable.h"
#include "support/gui/guihost.h"
#include "support/inputfile.h"
#include "widgets/actions/studioaction.h"

#include <QDomNodeList>
#include <QFile>
#include <QFileInfo>
#include <QIcon>

namespace guibuildertools {

QList<QDomElement> elements(const QDomDocument &document, const QString &tag)
{
    QList<QDomElement> found;
    const QDomNodeList nodes = document.elementsByTagName(tag);
    for (int i = 0; i < nodes.count(); ++i)
        found.append(nodes.item(i).toElement());
    return found;
}

} // namespace guibuildertools

QString trimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text[begin] == u' ' || text[begin] == u'\n'))
        ++begin;
    while (end > begin && (text[end - 1] == u' ' || text[end - 1] == u'\n'))
        --end;
    return text.mid(begin, end - begin);
}

QIcon iconFromText(const QString &text)
{
    const QString suffix = QFileInfo(text).suffix().toLower();
    if (suffix.isEmpty()) {
        const QIcon *registered = iconForName(text);
        return registered ? *registered : QIcon();
    }
    if (suffix == QLatin1String("svg")) {
        // Through the input gate: never a pipe or a device.
        QByteArray content;
        if (!readRegularFile(text, content).isEmpty())
            return QIcon();
        // The engine copies the text up to its first zero byte.
        return SVGIcon(content.constData(), true);
    }
    return QIcon(text);
}

void GUIBuilder::createTools(QList<QAction *> &tools)
{
    QWidget *owner = guiHost()->mainWindow();
    for (const QDomElement &list : guibuildertools::elements(document(), QStringLiteral("tools"))) {
        for (QDomElement item = list.firstChildElement(QStringLiteral("item")); !item.isNull();
             item = item.nextSiblingElement(QStringLiteral("item"))) {
            const QString name = item.attribute(QStringLiteral("name"));
            storeItemTexts(item, true);
            const auto text = [&](const char *suffix) {
                return trimBlanks(m_texts.value(name + QLatin1String(suffix)));
            };
            if (QAction *tool = guiHost()->createExternalTool(name, text(".message"), text(".commands"),
                                                              text(".match"), text(".output"), owner))
                tools.append(tool);
        }
    }
}

void GUIBuilder::createSearchProviders(QList<QAction *> &commands)
{
    QWidget *owner = guiHost()->mainWindow();
    for (const QDomElement &list : guibuildertools::elements(document(), QStringLiteral("searchproviders"))) {
        for (QDomElement item = list.firstChildElement(QStringLiteral("item")); !item.isNull();
             item = item.nextSiblingElement(QStringLiteral("item"))) {
            // Stored first: the command reads its query and texts when made.
            storeItemTexts(item, true);
            if (QAction *command = guiHost()->createWebSearchTool(item.attribute(QStringLiteral("name")), owner))
                commands.append(command);
        }
    }
}

void GUIBuilder::createWindows()
{
    for (const QDomElement &window : guibuildertools::elements(document(), QStringLiteral("window"))) {
        if (!window.hasAttribute(QStringLiteral("name")))
            continue;
        const QString name = window.attribute(QStringLiteral("name"));
        guiHost()->createWebDockWindow(styleFromText(window.attribute(QStringLiteral("style"))), name,
                                       u'$' + name, m_macros->expandMacros(window.attribute(QStringLiteral("url"))));
    }
}

void GUIBuilder::createDialogs()
{
    QWidget *owner = guiHost()->mainWindow();
    for (const QDomElement &dialog : guibuildertools::elements(document(), QStringLiteral("dialog"))) {
        if (!dialog.hasAttribute(QStringLiteral("name")))
            continue;
        const StyleMap style = styleFromText(dialog.attribute(QStringLiteral("style")));
        const QString iconText = style.value(QStringLiteral("icon")).text;
        const QIcon icon = iconText.isEmpty() ? QIcon() : iconFromText(m_macros->expandMacros(iconText));
        const QByteArray commandName = dialog.attribute(QStringLiteral("open-action")).toUtf8();
        // The main window owns the command; without one the builder does.
        QObject *parent = owner ? static_cast<QObject *>(owner) : this;
        auto *command = new StudioAction(icon, parent, commandName.constData(), false);
        const QString address = m_macros->expandMacros(dialog.attribute(QStringLiteral("url")));
        StudioWebViewDialogFactory::instance()->addDialog(dialog.attribute(QStringLiteral("name")), address, style,
                                                          command);
    }
}
