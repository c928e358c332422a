/*
 * Builds a small panel that lists a caller's property values, with the text for the selected one
 * underneath. The constructor lays out the widgets, connects the list's selection to the
 * description label and then fills the list. From then on each selection change turns the row into
 * rich text and puts it into the label.
 */
#include "properties/propertieschooserdialog.h"

#include "properties/fillpropertylistview.h"
#include "properties/propertylistview.h"
#include "properties/propertylistviewitem.h"

#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "widgets/controls/studiolabel.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QVBoxLayout>

PropertiesChooserDialog::PropertiesChooserDialog(QWidget *parent, PropertyValueList *values)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(2);

    auto *caption = new StudioLabel(this, "properties-chooser-properties-label");
    caption->setObjectName(QStringLiteral("properties-chooser-properties-label"));
    caption->setText(tr("&Properties:"));
    layout->addWidget(caption);

    m_listView = new PropertyListView(this, "properties-chooser-list-view", StudioListView::DrawFrame);
    m_listView->setObjectName(QStringLiteral("properties-chooser-list-view"));
    // The "Setting" column takes the spare width.
    m_listView->header()->setStretchLastSection(true);
    caption->setBuddy(m_listView);
    layout->addWidget(m_listView);

    m_descriptionLabel = new StudioLabel(this, "properties-chooser-description-label");
    m_descriptionLabel->setObjectName(QStringLiteral("properties-chooser-description-label"));
    m_descriptionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for two lines of the widget's font plus 16 pixels: a font height of 15 gives 46.
    m_descriptionLabel->setMinimumHeight(2 * QFontMetrics(font()).height() + 16);
    m_descriptionLabel->setTextFormat(Qt::RichText);
    m_descriptionLabel->setWordWrap(true);
    m_descriptionLabel->setScaledContents(false);
    m_descriptionLabel->setFocusProxy(m_listView);
    m_descriptionLabel->setFrameStyle(QFrame::Box | QFrame::Plain);
    layout->addWidget(m_descriptionLabel);

    // Connected before the list is filled, so a selection made during the fill already reaches the
    // label, which must exist by now.
    connect(m_listView, qOverload<QTreeWidgetItem *>(&PropertyListView::selectionChanged), this, &PropertiesChooserDialog::propertySelected);
    m_listView->setShowBadges(false);
    fillPropertyListView(m_listView, values, QString(), QString(), true, QString(), false);
}

QString PropertiesChooserDialog::descriptionText(const QTreeWidgetItem *row)
{
    // The cast is valid only after type() has matched, and rtti() can be asked only after the
    // cast. A null or foreign row ends as a null value.
    const auto *listRow = row && row->type() == QTx::ListViewItem::Type
                              ? static_cast<const QTx::ListViewItem *>(row)
                              : nullptr;
    const PropertyValue *value = listRow && listRow->rtti() == PropertyListViewItem::Rtti
                                     ? static_cast<const PropertyListViewItem *>(listRow)->propertyValue()
                                     : nullptr;
    const PropertyClass *property = value ? value->propertyClass() : nullptr;
    if (!property)
        return QStringLiteral("<b>(No Property)</b>");
    // Title and description go in unescaped, so markup in either is rendered.
    return QStringLiteral("<b>") + property->shortDescription() + QStringLiteral("</b><p>") + property->description();
}

void PropertiesChooserDialog::propertySelected(QTreeWidgetItem *row)
{
    m_descriptionLabel->setText(descriptionText(row));
}
