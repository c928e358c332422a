#pragma once

#include "widgets/dialogs/pagedialog.h"

#include <QList>
#include <QString>

class PropertyAcceptorInterface;
class SearchBox;

// The options dialog: one options page per page name of the environment
// settings (ascending), the "Keyboard" page, and the "Color Schemes" page
// when the host supplies one, with a search field in the header that
// narrows the pages. Edits on the pages are stored at once; accepting also
// applies every property editor of the application (update()), rejecting
// undoes nothing. The page on view when the dialog was last closed is kept
// for the next dialog of the process.
//
// Note that update() hides QWidget::update(): through a pointer of this
// class it applies the editors; repaint through a QWidget pointer.
class EnvironmentOptionsDialog : public PageDialog
{
    Q_OBJECT

public:
    explicit EnvironmentOptionsDialog(QWidget *parent = nullptr, bool buildPages = true);

    SearchBox *searchBox() const { return m_searchBox; }
    // The page name shown when a dialog was last accepted or rejected;
    // "Environment" before that.
    static QString lastPage();

    void showLastPage();
    void showAppearance();
    // Also hands the search text to the new page when it filters itself.
    void showPage(const QString &name) override;

public Q_SLOTS:
    // Stores every property editor's state into its value.
    void update();
    // Hands the text to the page on view when it filters itself.
    void setFilter(const QString &text);
    // Both remember the page on view, also when the page refuses to be left.
    void accept() override;
    void reject() override;

private:
    void buildHeader();
    void buildPages();

    QList<PropertyAcceptorInterface *> m_acceptors;
    SearchBox *m_searchBox = nullptr;
};
