/*
 * Shows the settings of one options page as an editable list with a description box below it. The
 * constructor fills the list and then connects two reactions: a change of row rewrites the
 * description, and a context menu request can put the row's default back. A new search text
 * refills the same list from the same values, still limited to the page name given at
 * construction.
 */
#include "framework/options/environmentpropertyoptionswidget.h"

#include "framework/options/optionspropertylist.h"
#include "framework/options/plainoptionspropertylist.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "support/gui/guihost.h"
#include "widgets/controls/studiolabel.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QAction>
#include <QFontMetrics>
#include <QVBoxLayout>

namespace environmentpropertyoptionswidget {

OptionsPropertyList *makeList(QWidget *parent, const QString &objectName)
{
    // The constructor uses the result unchecked, so the plain list has to stand in when the host
    // returns null.
    if (OptionsPropertyList *list = guiHost()->createOptionsPropertyList(parent, objectName))
        return list;
    return new PlainOptionsPropertyList(parent, objectName);
}

} // namespace environmentpropertyoptionswidget

EnvironmentPropertyOptionsWidget::EnvironmentPropertyOptionsWidget(QWidget *parent, const QString &objectName,
                                                                   const PropertyValueList *values,
                                                                   const QString &pageFilter, bool listMode,
                                                                   int spacing)
    : QWidget(parent), m_pageFilter(pageFilter), m_values(values)
{
    // The sheet presentation is not built: both modes show the list.
    Q_UNUSED(listMode);
    setObjectName(objectName);
    m_pageLayout = new QVBoxLayout(this);
    m_pageLayout->setContentsMargins(0, 0, 0, 0);
    m_pageLayout->setSpacing(spacing);

    m_propertyList = environmentpropertyoptionswidget::makeList(this, objectName);
    // The last two arguments are the search text and the group; with both empty, only the page
    // name narrows the first fill.
    m_propertyList->populate(m_values, m_pageFilter, QString(), QString());
    m_pageLayout->addWidget(m_propertyList->widget(), 100);

    m_descriptionLabel = new StudioLabel(this, "DescriptionLabel");
    m_descriptionLabel->setBackgroundRole(QPalette::Base);
    m_descriptionLabel->setAutoFillBackground(true);
    m_descriptionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for two lines of text plus 20 pixels: a font 16 pixels high gives 2 * 16 + 20 = 52.
    m_descriptionLabel->setMinimumHeight(2 * QFontMetrics(font()).height() + 20);
    m_descriptionLabel->setTextFormat(Qt::RichText);
    m_descriptionLabel->setWordWrap(true);
    m_descriptionLabel->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_descriptionLabel->setLineWidth(1);
    m_descriptionLabel->setMargin(1);
    m_descriptionLabel->setScaledContents(false);
    m_descriptionLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pageLayout->addWidget(m_descriptionLabel, 0);

    // Set only after the label exists, since propertySelected() writes to it without a check. The
    // direct call that follows gives the label its text for the row the list starts with.
    m_propertyList->setReactions({[this] { propertySelected(); },
                                  [this](const QPoint &position) { contextMenuRequested(position); }});
    propertySelected();
}

void EnvironmentPropertyOptionsWidget::setPropertyFilter(const QString &text)
{
    m_propertyList->populate(m_values, m_pageFilter, text, QString());
}

void EnvironmentPropertyOptionsWidget::propertySelected()
{
    // A group row, an empty list and a value without a property class all end in the "(No
    // Property)" text.
    const PropertyValue *value = m_propertyList->currentValue();
    const PropertyClass *definition = value ? value->propertyClass() : nullptr;
    if (!definition) {
        m_descriptionLabel->setText(QStringLiteral("<b>(No Property)</b>"));
        return;
    }
    m_descriptionLabel->setText(QStringLiteral("<b>") + definition->shortDescription() + QStringLiteral("</b><p>")
                                + definition->description() + QStringLiteral("</p>"));
}

void EnvironmentPropertyOptionsWidget::contextMenuRequested(const QPoint &position)
{
    PropertyValue *value = m_propertyList->currentValue();
    const PropertyClass *definition = value ? value->propertyClass() : nullptr;
    // The null test comes first because the other two conditions read the value and its
    // definition.
    if (!definition || value->isReadOnly() || value->propertyValue() == definition->defaultValue())
        return;
    StudioPopupMenu menu(this);
    QAction *toDefault = menu.addAction(tr("Set to default value"));
    // exec() returns null when the menu is dismissed, which never equals toDefault, so the value
    // then stays as it is.
    if (menu.exec(position) == toDefault)
        value->setPropertyValue(definition->defaultValue());
}
