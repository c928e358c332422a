#pragma once

// The modal "Project Open Dialog": a bar of places on the left (recent
// projects and files, the files of the project and of the solution, home,
// desktop, the computer, packages, samples, documents, the installation) and
// the entries of the chosen place on the right, narrowed to the names that
// contain the typed text. Enter, a double click or OK enters a folder or opens
// a file through the main window and closes the dialog.
//
// Typed text: spaces are simplified and case ignored; everything up to a
// first '/' or '\' is dropped; the rest up to its first '.' is the name part,
// which must occur in an entry's name, and the text between the first and a
// second '.' is the extension part, which the entry's suffix must begin with
// ("main.c" admits main.c and main.cpp). The text typed last is offered to
// the next dialog of the process; it is never written to a settings file.

#include "framework/documents/virtualstore.h"
#include "widgets/dialogs/studiodialog.h"
// The row header uses the view class inline.
#include "widgets/itemviews/studiolistview.h"
#include "widgets/itemviews/studiolistviewitem.h"

#include <QFileInfo>
#include <QList>
#include <QPixmap>
#include <QString>

#include <functional>

class QPushButton;
class QToolButton;
class SearchBox;

// One file or folder row: column 0 its name (a root folder's display name),
// 1 its size (empty for a folder), 2 its modification time. Always appended
// after the list's last row.
class ProjectOpenItem : public StudioListViewItem
{
public:
    ProjectOpenItem(QTx::ListView *view, const QFileInfo &info);

    const QFileInfo &fileInfo() const { return m_fileInfo; }
    QPixmap pixmap(int column) const override;

private:
    QFileInfo m_fileInfo;
    // Empty unless the entry is a root folder.
    QString m_displayName;
    QPixmap m_icon;
};

// What typed text selects: the name part and the extension part.
struct ProjectOpenFilter
{
    static ProjectOpenFilter fromTyped(const QString &typed);
    // Whether the entry shown as `displayText` passes both parts.
    bool admits(const QString &displayText) const;

    QString namePart;
    QString extensionPart;
};

class ProjectOpenDialog : public StudioDialog
{
    Q_OBJECT

public:
    // Lists the place of the kind (VirtualStore::Kind) without recording it
    // in the history.
    ProjectOpenDialog(QWidget *parent, int placeKind);
    ~ProjectOpenDialog() override;

    VirtualStore *store() const { return m_store; }
    StudioListView *listView() const { return m_listView; }
    SearchBox *searchBox() const { return m_searchBox; }
    QPushButton *okButton() const;
    QToolButton *backButton() const { return m_backButton; }
    QToolButton *forwardButton() const { return m_forwardButton; }
    // The place button showing `text`, or null where it is not offered.
    QToolButton *placeButton(const QString &text) const;
    ProjectOpenFilter filter() const { return m_filter; }

    // The text the next dialog of the process starts with.
    static QString rememberedText();

public Q_SLOTS:
    void refreshVisuals();
    void textChanged(const QString &text);
    void selectionChanged();
    void openFile();
    void forwardToFilesInSolution();
    void forwardToFilesInProject();
    void forwardToMyProjects();
    void headerClicked(int section);

private:
    void buildHeader();
    void buildContents();
    QWidget *buildPlacesBar(QWidget *parent);
    void addPlaceButton(QWidget *bar, const QString &text, const QPixmap &pixmap, std::function<void()> go);
    ProjectOpenItem *selectedItem() const;
    void fillList();
    void selectBestRow();
    void updateHistoryButtons();

    VirtualStore *m_store;
    ProjectOpenFilter m_filter;
    QToolButton *m_backButton = nullptr;
    QToolButton *m_forwardButton = nullptr;
    StudioListView *m_listView = nullptr;
    SearchBox *m_searchBox = nullptr;
    QList<QToolButton *> m_placeButtons;
};
