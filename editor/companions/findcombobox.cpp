#include "editor/companions/findcombobox.h"

#include "project/propertyvalue.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"

#include <QLineEdit>

FindComboBox::FindComboBox(const QString &historyKey, bool recordsEmpty, const QString &hint, QWidget *parent,
                           const char *name)
    : QComboBox(parent), m_historyKey(historyKey), m_recordsEmpty(recordsEmpty)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    lineEdit()->setPlaceholderText(hint);
    if (const PropertyValue *history = environmentSetting(m_historyKey)) {
        const QStringList entries = history->listValue(m_recordsEmpty);
        addItems(entries);
        setEditText(entries.value(0));
    }
}

void FindComboBox::setText(const QString &text)
{
    setEditText(text);
}

void FindComboBox::selectAll()
{
    lineEdit()->selectAll();
}

void FindComboBox::addToHistory()
{
    addToHistoryList(environmentSetting(m_historyKey), currentText(), m_recordsEmpty);
}

FindStringComboBox::FindStringComboBox(QWidget *parent, const char *name)
    : FindComboBox(QStringLiteral("Text Editor/Find/History"), false, tr("Find"), parent, name)
{
}

ReplaceStringComboBox::ReplaceStringComboBox(QWidget *parent, const char *name)
    : FindComboBox(QStringLiteral("Text Editor/Replace/History"), true, tr("Replace"), parent, name)
{
}
