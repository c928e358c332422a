#include "properties/stringlistpropertyeditor.h"

#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "settings/macros/escapedlist.h"
#include "widgets/controls/studioframe.h"
#include "widgets/inputs/pathlistedit.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>

namespace stringlisteditors {

QPathListEdit *addTextArea(QWidget *parent, QGridLayout *grid, int row,
                           const QString &label, const QStringList &lines)
{
    auto *title = new QLabel(label, parent);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(title, row, 0, 1, 2);
    auto *area = new QPathListEdit(parent);
    area->setObjectName(QStringLiteral("property-text-area"));
    area->editor()->setLineWrapMode(QPlainTextEdit::NoWrap);
    area->setPaths(lines);
    grid->addWidget(area, row + 1, 0, 1, 2);
    return area;
}

} // namespace stringlisteditors

StringListPropertyEditor::StringListPropertyEditor(PropertyValue *value, QWidget *parent, const char *name)
    : PropertyEditor(value, parent, name, "String List Property Editor")
{
    createLayout(true, false);
    m_textArea->editor()->setFocus(Qt::OtherFocusReason);
}

void StringListPropertyEditor::createEditingWidget(QGridLayout *grid, int row)
{
    const QStringList items = propertyValue() ? propertyValue()->listValue() : QStringList();
    m_textArea = stringlisteditors::addTextArea(mainFrame(), grid, row, labelText(), items);
}

QString StringListPropertyEditor::value() const
{
    const PropertyClass *definition = propertyValue() ? propertyValue()->propertyClass() : nullptr;
    const bool trims = !definition || definition->trimsListItems();
    QStringList items;
    for (const QString &line : m_textArea->paths()) {
        const QString item = trims ? line.trimmed() : line;
        if (!item.isEmpty())
            items.append(item);
    }
    return joinEscapedList(items);
}

JavaScriptPropertyEditor::JavaScriptPropertyEditor(PropertyValue *value, QWidget *parent, const char *name)
    : PropertyEditor(value, parent, name)
{
    createLayout(false, false);
    m_textArea->editor()->setFocus(Qt::OtherFocusReason);
}

void JavaScriptPropertyEditor::createEditingWidget(QGridLayout *grid, int row)
{
    const QString script = textOrDefault(propertyValue());
    m_textArea = stringlisteditors::addTextArea(mainFrame(), grid, row, labelText(),
                                                script.split(QLatin1Char('\n')));
}

QString JavaScriptPropertyEditor::value() const
{
    return m_textArea->paths().join(QLatin1Char('\n'));
}
