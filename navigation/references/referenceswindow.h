#pragma once

// The dock window that lists the answer of a references request: one row
// per reference (file, position, the text of the line), grouped by file or
// flat ("Find References/Flat Output"), a field that narrows the rows to
// those holding every word typed, and buttons that step through them. The
// main window keeps one; the symbol tree's and the code editor's Find
// References send their request on its behalf.

#include "framework/docking/studiodockwindow.h"
#include "framework/documents/locateinterface.h"
#include "languageserver/clientinterface.h"
#include "languageserver/position.h"

#include <QPointer>

class FindResultsWidget;
class QMenu;
class SearchBox;
class StudioToolButton;

namespace LanguageServer {
class Server;
}

class ReferencesWindow : public StudioDockWindow, public LocateInterface, public LanguageServer::ClientInterface
{
    Q_OBJECT

public:
    ReferencesWindow(const QString &title, const QIcon &icon, const char *name, QWidget *parent = nullptr,
                     const char *objectName = nullptr, Qt::WindowFlags flags = {});
    ~ReferencesWindow() override;

    // "DockLeftMiddle" in every perspective.
    QString dockSite(const QString &perspective) const override;

    // Asks the C and C++ server for the references of the symbol at the
    // place (its declaration included); nothing without a running server.
    void findReferences(const QString &uri, const LanguageServer::Position &position);
    int pendingRequest() const { return m_pendingRequest; }
    void resultReceived(const QString &method, const JSON::Value &result, int id) override;

    FindResultsWidget *results() const { return m_results; }
    SearchBox *searchBox() const { return m_searchBox; }
    StudioToolButton *previousButton() const { return m_previousButton; }
    StudioToolButton *nextButton() const { return m_nextButton; }
    StudioToolButton *optionsButton() const { return m_optionsButton; }

public Q_SLOTS:
    void locateNext() override;
    void locatePrevious() override;
    void filterResults();
    // The rows go; the text typed in the field stays.
    void clear();

private:
    void buildRow(QBoxLayout *layout);
    StudioToolButton *addStepButton(QBoxLayout *row, const char *icon, const QString &tip);
    void showAnswer(const JSON::Value &result);

    FindResultsWidget *m_results = nullptr;
    SearchBox *m_searchBox = nullptr;
    StudioToolButton *m_previousButton = nullptr;
    StudioToolButton *m_nextButton = nullptr;
    StudioToolButton *m_optionsButton = nullptr;
    int m_pendingRequest = -1;
    QPointer<LanguageServer::Server> m_server;
};
