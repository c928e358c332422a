#include "framework/options/plainoptionspropertylist.h"

#include "project/propertyclass.h"
#include "project/propertyvalue.h"

#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <QTreeWidgetItem>

namespace plainoptionspropertylist {

constexpr int titleColumn = 0;
constexpr int valueColumn = 1;
constexpr int titleGap = 16;

// A row of one value: its text is read from the value whenever the view
// asks, so a change made elsewhere shows at the next paint, and an edit
// goes straight to the value.
class ValueRow : public QTreeWidgetItem
{
public:
    ValueRow(QTreeWidgetItem *parent, PropertyValue *value) : QTreeWidgetItem(parent), m_value(value)
    {
        const PropertyClass *definition = value->propertyClass();
        setText(titleColumn, definition ? definition->shortDescription() : QString());
        Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        if (!value->isReadOnly())
            flags |= Qt::ItemIsEditable;
        setFlags(flags);
    }

    PropertyValue *value() const { return m_value; }

    QVariant data(int column, int role) const override
    {
        if (column == valueColumn && (role == Qt::DisplayRole || role == Qt::EditRole))
            return m_value->propertyValue();
        return QTreeWidgetItem::data(column, role);
    }

    void setData(int column, int role, const QVariant &value) override
    {
        if (column == valueColumn && role == Qt::EditRole) {
            const QString text = value.toString();
            if (text != m_value->propertyValue())
                m_value->setPropertyValue(text);
        }
        // Also tells the view that the row changed.
        QTreeWidgetItem::setData(column, role, value);
    }

private:
    PropertyValue *m_value;
};

QStringList searchWords(const QString &search)
{
    return search.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

bool onPage(const PropertyValue &value, const QString &page, const QString &group)
{
    const PropertyClass *definition = value.propertyClass();
    if (!definition)
        return false;
    return (page.isEmpty() || definition->page() == page) && (group.isEmpty() || definition->group() == group);
}

} // namespace plainoptionspropertylist

PlainOptionsPropertyList::PlainOptionsPropertyList(QWidget *parent, const QString &objectName)
    : StudioTreeWidget(parent)
{
    setObjectName(objectName);
    setColumnCount(2);
    setHeaderLabels({tr("Property"), tr("Value")});
    setRootIsDecorated(true);
    setAlternatingRowColors(true);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::SelectedClicked);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    header()->setStretchLastSection(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QTreeWidget::currentItemChanged, this, [this] {
        if (m_reactions.selectionChanged)
            m_reactions.selectionChanged();
    });
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &position) {
        if (m_reactions.contextMenuRequested)
            m_reactions.contextMenuRequested(viewport()->mapToGlobal(position));
    });
}

QString PlainOptionsPropertyList::groupTitle(const PropertyValue &value)
{
    const QString group = value.propertyClass() ? value.propertyClass()->group() : QString();
    return group.isEmpty() ? QStringLiteral("(Miscellaneous)") : group;
}

bool PlainOptionsPropertyList::matches(const PropertyValue &value, const QStringList &words)
{
    const PropertyClass *definition = value.propertyClass();
    if (!definition)
        return words.isEmpty();
    const QString text =
        (definition->shortDescription() + u'\n' + definition->group() + u'\n' + definition->name()).toLower();
    for (const QString &word : words) {
        if (!text.contains(word))
            return false;
    }
    return true;
}

void PlainOptionsPropertyList::populate(const PropertyValueList *values, const QString &page,
                                        const QString &search, const QString &group)
{
    using namespace plainoptionspropertylist;
    clear();
    if (!values)
        return;
    const QStringList words = searchWords(search);
    QHash<QString, QTreeWidgetItem *> headings;
    for (PropertyValue *value : *values) {
        if (!value || !onPage(*value, page, group) || !matches(*value, words))
            continue;
        const QString title = groupTitle(*value);
        QTreeWidgetItem *&heading = headings[title];
        if (!heading) {
            heading = new QTreeWidgetItem(this, {title});
            heading->setFirstColumnSpanned(true);
            QFont bold = font();
            bold.setBold(true);
            heading->setFont(titleColumn, bold);
        }
        new ValueRow(heading, value);
    }
    expandAll();
    // A gap between the longest title and the values.
    resizeColumnToContents(titleColumn);
    setColumnWidth(titleColumn, columnWidth(titleColumn) + titleGap);
}

PropertyValue *PlainOptionsPropertyList::currentValue() const
{
    auto *row = dynamic_cast<plainoptionspropertylist::ValueRow *>(currentItem());
    return row ? row->value() : nullptr;
}

void PlainOptionsPropertyList::setReactions(const Reactions &reactions)
{
    m_reactions = reactions;
}
