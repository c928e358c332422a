/*
 * Groups a list of property values by page text and builds option pages from the result, once, in
 * the constructor. The pages share the caller's list pointer and differ in name and filter text,
 * so "All" and a narrower page draw on the same list. updatePages repaints these pages and does
 * not regroup: a page text that turns up later gets no page of its own.
 */
#include "properties/simplepropertiesdialog.h"

#include "framework/options/environmentpropertyoptionswidget.h"
#include "framework/options/optionspropertylist.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "widgets/controls/studioframe.h"
#include "widgets/kernel/studiolineargradient.h"

#include <QAbstractScrollArea>
#include <QStringList>

namespace simplepropertiesdialog {

constexpr int titleFill = 46;
const QString allPage = QStringLiteral("All");

} // namespace simplepropertiesdialog

SimplePropertiesDialog::SimplePropertiesDialog(const QString &title, QWidget *parent, PropertyValueList *values)
    : PageDialog(parent, nullptr, PageDialog::ButtonsInColumn, true, true, "Simple Properties Dialog", 80,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint),
      m_values(values)
{
    addTitle(title, StudioLinearGradient(simplepropertiesdialog::titleFill));
    mainFrame()->setBackgroundRole(QPalette::Base);
    mainFrame()->setAutoFillBackground(true);

    QStringList pages;
    bool someWithoutPage = false;
    if (values) {
        for (const PropertyValue *value : std::as_const(*values)) {
            const PropertyClass *property = value ? value->propertyClass() : nullptr;
            const QString page = property ? property->page() : QString();
            if (page.isEmpty())
                someWithoutPage = true;
            else if (!pages.contains(page))
                pages.append(page);
        }
    }
    addOptionPage(simplepropertiesdialog::allPage, QString());
    // A null entry or a value without a definition counts as having no page. Values on "A" and "A"
    // give "All" alone, since a page "A" would repeat it; "A" and none give "All" and "A"; no page
    // texts at all give "All" alone.
    if ((someWithoutPage || pages.size() >= 2) && !pages.isEmpty()) {
        for (const QString &page : std::as_const(pages))
            addOptionPage(page, page);
    }
    showPage(simplepropertiesdialog::allPage);
    if (pageCount() == 1)
        hideButtons();
}

EnvironmentPropertyOptionsWidget *SimplePropertiesDialog::addOptionPage(const QString &name, const QString &filter)
{
    auto *page = new EnvironmentPropertyOptionsWidget(this, name, m_values, filter, true, 5);
    page->setBackgroundRole(QPalette::Base);
    page->setAutoFillBackground(true);
    addPage(name, page);
    m_pages.append(page);
    return page;
}

void SimplePropertiesDialog::updatePages()
{
    for (EnvironmentPropertyOptionsWidget *page : std::as_const(m_pages)) {
        QWidget *list = page->propertyList() ? page->propertyList()->widget() : nullptr;
        // A scroll area draws its contents in the viewport, so updating the area itself would
        // leave the old texts on screen.
        if (auto *area = qobject_cast<QAbstractScrollArea *>(list))
            area->viewport()->update();
        else if (list)
            list->update();
    }
}
