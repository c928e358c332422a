/*
 * Sends a references request to the language server and turns the answer into rows of a results
 * list. findReferences() stores the id of the request, resultReceived() accepts an answer with
 * that id only, and showAnswer() fills the list, shows the window and ends in filterResults().
 * That last method also runs at each edit of the search field, and it alone decides whether the
 * field and the step buttons are enabled. The step buttons and the locate slots just pass the move
 * on to the results list.
 */
#include "navigation/references/referenceswindow.h"

#include "editor/companions/findresultswidget.h"
#include "framework/guibuilder/guibuilder.h"
#include "framework/guibuilder/propertyaction.h"
#include "languageserver/navigationrequests.h"
#include "languageserver/server.h"
#include "languageserver/symbolmatch.h"
#include "navigation/navigationhost.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/guihost.h"
#include "widgets/inputs/matchcountbadge.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/menus/studiopopupmenu.h"
#include "widgets/menus/studiotoolbutton.h"

#include <QBoxLayout>

namespace {

const QString flatOutputKey = QStringLiteral("Find References/Flat Output");

// Read afresh for each answer rather than cached, and false when the setting does not exist, so
// the rows are then grouped by file.
bool flatOutput()
{
    const EnvironmentPropertyValue *flat = environmentSetting(flatOutputKey);
    return flat && flat->booleanValue();
}

} // namespace

ReferencesWindow::ReferencesWindow(const QString &title, const QIcon &icon, const char *name, QWidget *parent,
                                   const char *objectName, Qt::WindowFlags flags)
    : StudioDockWindow(title, icon, name, parent, objectName, flags)
{
    auto *main = new QVBoxLayout();
    main->setSpacing(2);
    main->setContentsMargins(4, 4, 4, 4);
    boxLayout()->addLayout(main, 100);
    // The list is made before the row, although it sits below it, because buildRow() hands it to
    // the search box as key target. The focus proxy in turn needs the line edit that buildRow()
    // makes.
    m_results = new FindResultsWidget(this);
    buildRow(main);
    main->addWidget(m_results, 100);
    setFocusProxy(m_searchBox->lineEdit());
}

// A request still pending would hand its answer to a window that is gone.
ReferencesWindow::~ReferencesWindow()
{
    if (m_server)
        m_server->cancelRequests(this);
}

void ReferencesWindow::buildRow(QBoxLayout *layout)
{
    auto *row = new QHBoxLayout();
    row->setSpacing(2);
    layout->addLayout(row);

    m_searchBox = new SearchBox(this, "refine-results-line-edit:flat", SearchBox::ClearButton);
    m_searchBox->setHintText(tr("Search within results"));
    m_searchBox->lineEdit()->setHintAlwaysShown(true);
    m_searchBox->setKeyTarget(m_results);
    m_searchBox->setForwardReturn(true);
    // Disabled until filterResults() finds rows to narrow.
    m_searchBox->setEnabled(false);
    connect(m_searchBox->lineEdit(), &QLineEdit::textChanged, this, &ReferencesWindow::filterResults);
    row->addWidget(m_searchBox, 100);
    row->addSpacing(4);

    m_previousButton = addStepButton(row, "PreviousLocation", tr("Locate Previous Reference"));
    connect(m_previousButton, &QToolButton::clicked, this, &ReferencesWindow::locatePrevious);
    m_nextButton = addStepButton(row, "NextLocation", tr("Locate Next Reference"));
    connect(m_nextButton, &QToolButton::clicked, this, &ReferencesWindow::locateNext);
    row->addSpacing(4);

    m_optionsButton = new StudioToolButton(this, "references-window-options");
    auto *menu = new StudioPopupMenu(m_optionsButton);
    // Without the setting the options menu is still made, but stays empty.
    if (EnvironmentPropertyValue *flat = environmentSetting(flatOutputKey))
        (new PropertyAction(flat, menu, "references-window-flat-output"))->addTo(menu);
    m_optionsButton->setMenu(menu);
    m_optionsButton->setPopupMode(QToolButton::InstantPopup);
    m_optionsButton->setIcon(iconFromText(QStringLiteral("Options")));
    m_optionsButton->setToolTip(tr("Options"));
    m_optionsButton->setAutoRaise(true);
    row->addWidget(m_optionsButton);
}

StudioToolButton *ReferencesWindow::addStepButton(QBoxLayout *row, const char *icon, const QString &tip)
{
    auto *button = new StudioToolButton(this);
    button->setIcon(iconFromText(QString::fromLatin1(icon)));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    // Both step buttons start disabled, and filterResults() switches them on once rows are
    // visible.
    button->setEnabled(false);
    row->addWidget(button);
    return button;
}

QString ReferencesWindow::dockSite(const QString &) const
{
    return QStringLiteral("DockLeftMiddle");
}

void ReferencesWindow::findReferences(const QString &uri, const LanguageServer::Position &position)
{
    LanguageServer::Server *server = navigationHost()->languageServer();
    if (!server || !server->isRunning())
        return;
    // A newer request overwrites the id, so the answer to an older one is dropped in
    // resultReceived(). The rows of the previous search stay until the new answer comes.
    m_pendingRequest = LanguageServer::references(*server, this, uri, position, true);
    // Kept so that the destructor can cancel with the server that was asked, even if the host
    // would name another by then. The pointer turns null by itself if the server is deleted first.
    m_server = server;
}

void ReferencesWindow::resultReceived(const QString &, const JSON::Value &result, int id)
{
    if (id != m_pendingRequest)
        return;
    clear();
    showAnswer(result);
}

void ReferencesWindow::showAnswer(const JSON::Value &result)
{
    const bool flat = flatOutput();
    m_results->setGrouping(!flat, false);
    NavigationHost *host = navigationHost();
    QStringList lines;
    // Needed besides the path comparison, since the first row's path could equal the
    // default-constructed one and its file would then never be read.
    bool first = true;
    Path linesOf;
    for (const LanguageServer::ReferenceRow &row : LanguageServer::referenceRows(result)) {
        // Read again at every change of file: references come file by file.
        if (first || !(row.path == linesOf)) {
            host->fileLines(row.path, lines);
            linesOf = row.path;
            first = false;
        }
        const QString text = row.line >= 0 && row.line < lines.size() ? lines.at(row.line) : QString();
        m_results->addResult(row.path, row.column, row.line, row.length, text);
    }
    m_results->showResults();
    guiHost()->showWindow(this, false);
    // The text typed for an earlier search is still in the field, so it has to be applied to the
    // new rows too.
    filterResults();
}

void ReferencesWindow::filterResults()
{
    const QString text = m_searchBox->lineEdit()->text();
    const int visible = m_results->refineResults(text);
    setMatchCountBadge(*m_searchBox->lineEdit(), visible, tr("%1 submatches"));
    m_previousButton->setEnabled(visible > 0);
    m_nextButton->setEnabled(visible > 0);
    // The field stays enabled while it holds text. If a typed word matches none of 5 rows, visible
    // is 0 and the buttons go off, but the user can still erase the word to get the rows back.
    m_searchBox->setEnabled(visible > 0 || !text.isEmpty());
}

void ReferencesWindow::clear()
{
    m_searchBox->setHintText(tr("Search within results"));
    m_searchBox->lineEdit()->setProgress(0);
    // The buttons and the badge are not touched here. When an answer arrives, showAnswer() brings
    // them up to date afterwards.
    m_results->clear();
}

void ReferencesWindow::locateNext()
{
    m_results->locateNext();
}

void ReferencesWindow::locatePrevious()
{
    m_results->locatePrevious();
}
