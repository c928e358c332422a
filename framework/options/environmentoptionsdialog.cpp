/*
 * Assembles the options dialog: a search box in the header, one page per settings group, then the
 * keyboard and colour pages. Typing in the search box filters the current page, and the property
 * pages listen to it directly as well. Accepting gathers the acceptors among the application's
 * widgets and tree rows and lets each store its state; rejecting skips that step. Both remember
 * the current page for the next dialog.
 */
#include "framework/options/environmentoptionsdialog.h"

#include "framework/options/environmentoptionspagefilterinterface.h"
#include "framework/options/environmentpropertyoptionswidget.h"
#include "framework/options/keyboardshortcutswidget.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/guihost.h"
#include "widgets/inputs/propertyacceptorinterface.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QStackedWidget>
#include <QTreeWidget>

namespace environmentoptionsdialog {

constexpr int widthInChars = 100;
constexpr int searchWidth = 150;

QString &lastPageName()
{
    // Shared by every dialog of the process, so a new dialog can reopen at the page where the last
    // one closed.
    static QString name = QStringLiteral("Environment");
    return name;
}

EnvironmentOptionsPageFilterInterface *filterOf(QWidget *page)
{
    // A cast across to an unrelated base class, decided at run time; null for a page that does not
    // filter.
    return dynamic_cast<EnvironmentOptionsPageFilterInterface *>(page);
}

// A row's children come before the row itself, as the rows of a list view
// are applied bottom up.
void gatherRowAcceptors(QTreeWidgetItem *row, QList<PropertyAcceptorInterface *> &acceptors)
{
    for (int i = 0; i < row->childCount(); ++i)
        gatherRowAcceptors(row->child(i), acceptors);
    // Tree rows are not QObjects, so only a dynamic cast can tell which of them accept.
    if (auto *acceptor = dynamic_cast<PropertyAcceptorInterface *>(row))
        acceptors.append(acceptor);
}

} // namespace environmentoptionsdialog

EnvironmentOptionsDialog::EnvironmentOptionsDialog(QWidget *parent, bool buildPages)
    : PageDialog(parent, "$ide_environment_options_dialog", ButtonsInColumn, true, true, "Environment Options Dialog",
                 environmentoptionsdialog::widthInChars, Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
    setCaption(tr("Options"));
    // Has to come before the pages, which connect to the search box made here.
    buildHeader();
    // The parameter hides the method of the same name, hence the explicit `this`.
    if (buildPages)
        this->buildPages();
}

void EnvironmentOptionsDialog::buildHeader()
{
    auto *header = new QHBoxLayout(headerFrame());
    header->setContentsMargins(10, 10, 10, 10);
    header->setSpacing(0);
    header->addWidget(new QLabel(tr("Environment Options"), headerFrame()));
    header->addStretch(100);
    m_searchBox = new SearchBox(headerFrame(), "environment-options-search", SearchBox::ClearButton);
    m_searchBox->setHintText(tr("Search"));
    m_searchBox->setFixedWidth(environmentoptionsdialog::searchWidth);
    header->addWidget(m_searchBox);
    connect(m_searchBox->lineEdit(), &QLineEdit::textChanged, this, &EnvironmentOptionsDialog::setFilter);
}

void EnvironmentOptionsDialog::buildPages()
{
    // Without settings the dialog still gets its keyboard page.
    if (environmentSettings) {
        const QStringList pages = environmentSettings->pages();
        for (const QString &name : pages) {
            auto *page = new EnvironmentPropertyOptionsWidget(pageStack(), name, environmentSettings->pageValues(name),
                                                              QString(), true, 5);
            addPage(name, page);
            // Connected for each property page, so those not on show follow the search text too;
            // setFilter() reaches only the current page.
            connect(m_searchBox->lineEdit(), &QLineEdit::textChanged, page,
                    &EnvironmentPropertyOptionsWidget::setPropertyFilter);
        }
    }
    addPage(QStringLiteral("Keyboard"), new KeyboardShortcutsWidget(pageStack()));
    // The host may answer null, and then there is no such page.
    if (QWidget *colorSchemes = guiHost()->createColorSchemesPage(pageStack()))
        addPage(QStringLiteral("Color Schemes"), colorSchemes);
}

QString EnvironmentOptionsDialog::lastPage()
{
    return environmentoptionsdialog::lastPageName();
}

void EnvironmentOptionsDialog::showLastPage()
{
    showPage(lastPage());
}

void EnvironmentOptionsDialog::showAppearance()
{
    showPage(QStringLiteral("Environment/Appearance"));
}

void EnvironmentOptionsDialog::showPage(const QString &name)
{
    // The page is switched first because setFilter() works on the current page; the other way
    // round, the text would filter the page being left.
    PageDialog::showPage(name);
    setFilter(m_searchBox->lineEdit()->text());
}

void EnvironmentOptionsDialog::setFilter(const QString &text)
{
    if (EnvironmentOptionsPageFilterInterface *filter = environmentoptionsdialog::filterOf(currentPage()))
        filter->applyFilter(text);
}

// Not a repaint, unlike the QWidget method of this name: calling it applies the options.
void EnvironmentOptionsDialog::update()
{
    // Pointers left from an earlier run may belong to widgets that are gone by now.
    m_acceptors.clear();
    // This covers the whole application, so acceptors in other windows are run as well.
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget *widget : widgets) {
        if (auto *list = qobject_cast<QTreeWidget *>(widget)) {
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                environmentoptionsdialog::gatherRowAcceptors(list->topLevelItem(i), m_acceptors);
        }
        // A tree widget can be an acceptor itself; it then comes after its rows.
        if (auto *acceptor = dynamic_cast<PropertyAcceptorInterface *>(widget))
            m_acceptors.append(acceptor);
    }
    // Runs only after the gathering is complete, so an accept() that changes a tree cannot disturb
    // the walk through it.
    for (PropertyAcceptorInterface *acceptor : std::as_const(m_acceptors))
        acceptor->accept();
}

void EnvironmentOptionsDialog::accept()
{
    environmentoptionsdialog::lastPageName() = currentPageName();
    PageDialog::accept();
    // Runs after the base class has accepted. The pages must still exist at this point, since
    // their widgets are found through the application's widget list.
    update();
}

void EnvironmentOptionsDialog::reject()
{
    // The page is remembered on cancel too, but update() is not called, so no acceptor stores
    // anything.
    environmentoptionsdialog::lastPageName() = currentPageName();
    PageDialog::reject();
}
