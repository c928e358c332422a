/*
 * Runs the modal dialog that browses places and opens a file. A virtual store holds the current
 * location and its history; the place buttons, the history buttons and entering a folder only tell
 * the store where to go. The store's signal and each edit of the typed text lead to the same
 * refresh, which remembers the text, parses it into a filter, refills the list, picks a row and
 * updates the buttons. Opening acts on the selected row: a folder becomes the new location, while
 * a file closes the dialog and goes to the main window.
 */
#include "framework/choosers/projectopendialog.h"

#include "icons/images.h"
#include "framework/documents/filesystemitem.h"
#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "support/gui/guihost.h"
#include "widgets/controls/studioframe.h"
#include "widgets/controls/studiosplitter.h"
#include "widgets/controls/widgetseparator.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistview.h"

#include <QBoxLayout>
#include <QDir>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

#include <memory>

namespace projectopendialog {

// The typed text of the process: a value of no store, so it lives in memory
// only and never reaches a settings file.
EnvironmentPropertyValue *fileNameMatch()
{
    const QString internal = QStringLiteral("(Internal)");
    // Both objects are built on the first call and live until the process ends. The value is built
    // on a raw pointer to the definition, so the definition must come first: statics are destroyed
    // in reverse order, and it then outlives the value.
    static const auto definition = std::make_unique<PropertyClass>(
        QStringLiteral("Environment/Project Open Dialog/File Name Match"), PropertyClass::String, internal, internal,
        internal, internal, QString(), 0);
    static const auto value = std::make_unique<EnvironmentPropertyValue>(definition.get(), -1);
    return value.get();
}

bool placeDirectoryExists(int kind)
{
    // A kind without a directory path, or whose path is missing or not a folder, counts as absent,
    // and the places bar then leaves out its button.
    const QString directory = VirtualStore::Location(kind).directoryPath;
    return !directory.isEmpty() && QFileInfo(directory).isDir();
}

QToolButton *historyButton(QWidget *parent, const char *name, QPixmap *normal, QPixmap *active, QPixmap *disabled)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    QIcon arrow;
    arrow.addPixmap(*normal, QIcon::Normal);
    arrow.addPixmap(*active, QIcon::Active);
    arrow.addPixmap(*disabled, QIcon::Disabled);
    button->setIcon(arrow);
    button->setIconSize(normal->size());
    // Starts disabled because there is no history yet; updateHistoryButtons() sets the real state
    // on each refresh.
    button->setEnabled(false);
    return button;
}

} // namespace projectopendialog

// ---- rows

ProjectOpenItem::ProjectOpenItem(QTx::ListView *view, const QFileInfo &info)
    : StudioListViewItem(view, view->topLevelItem(view->topLevelItemCount() - 1)), m_fileInfo(info)
{
    // Only root folders take their name and icon from the store's display data. Other entries
    // leave m_displayName empty, which the text of column 0 relies on below.
    if (info.isDir() && QDir(info.absoluteFilePath()).isRoot()) {
        const VirtualStore::DisplayNameAndIcon shown = VirtualStore::fileDisplayNameAndIcon(info, 0);
        m_displayName = shown.text;
        m_icon = shown.icon;
    } else {
        m_icon = VirtualStore::fileIcon(info, 8, *filePixmap());
    }
    // QFileInfo::fileName() is empty for a root such as "/", so without the display name that row
    // would have no text.
    setText(0, m_displayName.isEmpty() ? info.fileName() : m_displayName);
    setText(1, FileSystemItem::sizeText(info));
    setText(2, FileSystemItem::dateText(info));
}

QPixmap ProjectOpenItem::pixmap(int column) const
{
    return column == 0 ? m_icon : QPixmap();
}

// ---- typed text

ProjectOpenFilter ProjectOpenFilter::fromTyped(const QString &typed)
{
    // Typing "Src/Main.CPP.in" becomes "src/main.cpp.in", then "main.cpp.in" after the cut, which
    // gives the name part "main" and the extension part "cpp"; "in" is ignored. Typing ".h" gives
    // an empty name part and the extension part "h".
    QString text = typed.simplified().toLower();
    const qsizetype slash = text.indexOf(QRegularExpression(QStringLiteral("[/\\\\]")));
    if (slash >= 0)
        text = text.mid(slash + 1);
    ProjectOpenFilter filter;
    filter.namePart = text.section(QLatin1Char('.'), 0, 0);
    filter.extensionPart = text.section(QLatin1Char('.'), 1, 1);
    return filter;
}

bool ProjectOpenFilter::admits(const QString &displayText) const
{
    const QString shown = displayText.toLower();
    // Both parts are already lower case from fromTyped(), so lowering the shown text is enough to
    // ignore case. An empty name part admits any name.
    if (!namePart.isEmpty() && !shown.contains(namePart))
        return false;
    if (extensionPart.isEmpty())
        return true;
    // The suffix starts after the last dot, so "main.c" admits "main.test.cpp": the name contains
    // "main" and "cpp" begins with "c". Once an extension is typed, an entry without a dot is
    // refused.
    const qsizetype dot = shown.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && shown.mid(dot + 1).startsWith(extensionPart);
}

// ---- the dialog

ProjectOpenDialog::ProjectOpenDialog(QWidget *parent, int placeKind)
    : StudioDialog(parent, "ProjectOpenDialog", true, "Project Open Dialog", QSize(500, 300)),
      m_store(new VirtualStore(this))
{
    setCaption(QStringLiteral("Project Open Dialog"));
    buildHeader();
    buildContents();
    setButtons(int(Ok) | DefaultButton | OwnHandling, int(Cancel) | EscapeButton | Rejects);
    // OK leads to openFile() rather than straight to acceptance, because the dialog has to stay
    // open when the selected row is a folder.
    connect(okButton(), &QPushButton::clicked, this, &ProjectOpenDialog::openFile);
    connect(m_store, &VirtualStore::refreshVisuals, this, &ProjectOpenDialog::refreshVisuals);

    // Filled in before textChanged is connected, so restoring the remembered text does not start a
    // refresh while the store has no location yet.
    m_searchBox->lineEdit()->setText(projectopendialog::fileNameMatch()->propertyValue());
    connect(m_searchBox->lineEdit(), &QLineEdit::textChanged, this, &ProjectOpenDialog::textChanged);
    connect(m_searchBox->lineEdit(), &QLineEdit::returnPressed, this, &ProjectOpenDialog::openFile);
    m_searchBox->lineEdit()->setFocus();
    // Comes last because nothing else in the constructor fills the list: the rows arrive through
    // the store's refreshVisuals signal, which needs the connections, the widgets and the
    // remembered text in place.
    m_store->setLocation(VirtualStore::Location(placeKind));
}

ProjectOpenDialog::~ProjectOpenDialog() = default;

QString ProjectOpenDialog::rememberedText()
{
    return projectopendialog::fileNameMatch()->propertyValue();
}

QPushButton *ProjectOpenDialog::okButton() const
{
    // The cast gives null when there is no such push button, which is why selectionChanged()
    // checks the result.
    return qobject_cast<QPushButton *>(button(StudioDialog::Ok));
}

QToolButton *ProjectOpenDialog::placeButton(const QString &text) const
{
    for (QToolButton *place : m_placeButtons) {
        if (place->text() == text)
            return place;
    }
    return nullptr;
}

void ProjectOpenDialog::buildHeader()
{
    QFrame *header = headerFrame();
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(8, 8, 8, 8);
    m_backButton = projectopendialog::historyButton(header, "project-open-back-no-background", wizardBackPixmap(),
                                                    wizardBackActivePixmap(), wizardBackDisabledPixmap());
    m_forwardButton =
        projectopendialog::historyButton(header, "project-open-forward-no-background", wizardForwardPixmap(),
                                         wizardForwardActivePixmap(), wizardForwardDisabledPixmap());
    layout->addWidget(m_backButton);
    layout->addWidget(m_forwardButton);
    layout->addSpacing(6);
    layout->addStretch();
    // The buttons only move the store through its history; the list and the buttons' own enabled
    // state follow in refreshVisuals().
    connect(m_backButton, &QToolButton::clicked, m_store, &VirtualStore::back);
    connect(m_forwardButton, &QToolButton::clicked, m_store, &VirtualStore::forward);
}

void ProjectOpenDialog::buildContents()
{
    StudioFrame *main = mainFrame();
    auto *mainLayout = new QVBoxLayout(main);
    mainLayout->setContentsMargins(12, 12, 12, 12);
    auto *splitter = new StudioSplitter(Qt::Horizontal, main);
    splitter->setOpaqueResize(true);
    splitter->setHandleWidth(10);
    // Keeps the user from dragging either the places bar or the list down to nothing.
    splitter->setChildrenCollapsible(false);
    mainLayout->addWidget(splitter);

    splitter->addWidget(buildPlacesBar(splitter));

    auto *listFrame = new QWidget(splitter);
    auto *listLayout = new QVBoxLayout(listFrame);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(new QLabel(QStringLiteral("Matched files:"), listFrame));
    m_listView = new StudioListView(listFrame, "Project Open List View");
    m_listView->addColumn(QStringLiteral("File"));
    m_listView->addColumn(QStringLiteral("Size"));
    m_listView->addColumn(QStringLiteral("Modified"));
    m_listView->setColumnAlignment(1, Qt::AlignRight);
    m_listView->setSorting(0, true);
    m_listView->setAllColumnsShowFocus(true);
    // With no horizontal scroll bar the columns have to fit the view: size and date take the width
    // of their contents and the name column stretches over the rest. The last section's own
    // stretching is turned off so that the date column does not compete for that space.
    m_listView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listView->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_listView->header()->setStretchLastSection(false);
    m_listView->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_listView->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    listLayout->addWidget(m_listView);
    m_searchBox = new SearchBox(listFrame, "OpenFromSolutionLineEdit:flat");
    listLayout->addWidget(m_searchBox);
    splitter->addWidget(listFrame);
    // The list takes what the places bar leaves.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // These act as weights, not final pixels: Qt scales them to the splitter's width, about one
    // part to six, within the children's minimum sizes.
    splitter->setSizes({10, 60});

    // Activation is Enter and the double click alike.
    connect(m_listView, &QTreeWidget::itemActivated, this, &ProjectOpenDialog::openFile);
    connect(m_listView, &QTreeWidget::itemSelectionChanged, this, &ProjectOpenDialog::selectionChanged);
    connect(m_listView->header(), &QHeaderView::sectionClicked, this, &ProjectOpenDialog::headerClicked);
}

QWidget *ProjectOpenDialog::buildPlacesBar(QWidget *parent)
{
    auto *bar = new StudioFrame(parent);
    bar->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    bar->setFrameStyle(QFrame::Box | QFrame::Plain);
    bar->setLineWidth(1);
    // Needed for the white Window colour set below to be painted; a child widget otherwise lets
    // its parent's background show through.
    bar->setAutoFillBackground(true);
    QPalette white = bar->palette();
    white.setColor(QPalette::Window, Qt::white);
    bar->setPalette(white);
    auto *layout = new QVBoxLayout(bar);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);

    using projectopendialog::placeDirectoryExists;
    // Tested once, while the bar is built: without a project system the two buttons for project
    // and solution files are not created, and placeButton() returns null for them.
    const bool withProjects = guiHost()->projectSystem();
    VirtualStore *store = m_store;
    const auto separator = [bar, layout] { layout->addWidget(new StudioMenuSeparator(bar)); };
    addPlaceButton(bar, QStringLiteral("Recent Projects"), *projectExplorerPixmap(),
                   [store] { store->forwardToRecentProjects(); });
    // Folder places are checked only here, so a folder created while the dialog is open gets its
    // button in the next dialog.
    if (placeDirectoryExists(VirtualStore::Projects))
        addPlaceButton(bar, QStringLiteral("My Projects"), *folderPixmap(), [this] { forwardToMyProjects(); });
    separator();
    addPlaceButton(bar, QStringLiteral("Recent Files"), *addExistingFilePixmap(),
                   [store] { store->forwardToRecentFiles(); });
    if (withProjects) {
        addPlaceButton(bar, QStringLiteral("Files in Project"), *projectPixmap(),
                       [this] { forwardToFilesInProject(); });
        addPlaceButton(bar, QStringLiteral("Files in Solution"), *solutionPixmap(),
                       [this] { forwardToFilesInSolution(); });
    }
    separator();
    if (placeDirectoryExists(VirtualStore::Home))
        addPlaceButton(bar, QStringLiteral("Home Folder"), *homePixmap(), [store] { store->forwardToHome(); });
    if (placeDirectoryExists(VirtualStore::Desktop))
        addPlaceButton(bar, QStringLiteral("Desktop"), *folderPixmap(), [store] { store->forwardToDesktop(); });
    addPlaceButton(bar, QStringLiteral("Computer"), *computerPixmap(), [store] { store->forwardToComputer(); });
    separator();
    addPlaceButton(bar, QStringLiteral("Packages"), *folderPixmap(), [store] { store->forwardToPackages(); });
    addPlaceButton(bar, QStringLiteral("Samples"), *folderPixmap(), [store] { store->forwardToSamples(); });
    if (placeDirectoryExists(VirtualStore::Documents))
        addPlaceButton(bar, QStringLiteral("Documents"), *folderPixmap(),
                       [store] { store->forwardToDocuments(); });
    addPlaceButton(bar, QStringLiteral("Studio"), *folderPixmap(), [store] { store->forwardToStudio(); });
    layout->addStretch();
    return bar;
}

void ProjectOpenDialog::addPlaceButton(QWidget *bar, const QString &text, const QPixmap &pixmap,
                                       std::function<void()> go)
{
    auto *place = new QToolButton(bar);
    place->setText(text);
    place->setToolTip(text);
    place->setIcon(QIcon(pixmap));
    place->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    place->setAutoRaise(true);
    place->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The dialog is the context object, so the connection ends with it and the pointers captured
    // in `go` are not used after the dialog is gone.
    connect(place, &QToolButton::clicked, this, std::move(go));
    bar->layout()->addWidget(place);
    // The list only refers to the buttons, for placeButton(); the bar owns them as their parent.
    m_placeButtons.append(place);
}

void ProjectOpenDialog::textChanged(const QString &text)
{
    Q_UNUSED(text);
    // The argument is not needed, because refreshVisuals() reads the field itself and can
    // therefore also answer the store's signal, which brings no text.
    refreshVisuals();
}

void ProjectOpenDialog::refreshVisuals()
{
    const QString typed = m_searchBox->lineEdit()->text();
    // Stored on every refresh rather than on acceptance, so a cancelled dialog hands its text on
    // too. Only the outer blanks are removed; the filter does its own simplifying.
    projectopendialog::fileNameMatch()->setPropertyValue(typed.trimmed());
    // The order matters from here: fillList() and selectBestRow() both read m_filter, and the best
    // row can only be looked for once the list is filled and sorted.
    m_filter = ProjectOpenFilter::fromTyped(typed);
    fillList();
    selectBestRow();
    // Called directly as well, so that OK's state does not depend on the list reporting a change,
    // for instance when no entry is admitted.
    selectionChanged();
    updateHistoryButtons();
}

void ProjectOpenDialog::fillList()
{
    QHeaderView *header = m_listView->header();
    // The user's sort order is read before sorting is switched off below, so that it can be put
    // back after the refill.
    const int sortColumn = header->sortIndicatorSection();
    const bool ascending = header->sortIndicatorOrder() == Qt::AscendingOrder;
    m_listView->clear();
    // Sorting stays off during the inserts, so each row is simply appended instead of being moved
    // into place at once.
    m_listView->setSorting(-1);
    for (const MatchIterator::Match &entry : m_store->entries()) {
        // The filter tests the shown text, while the row is built from the entry's value, its
        // path. The view takes ownership of the new row.
        if (m_filter.admits(entry.text))
            new ProjectOpenItem(m_listView, QFileInfo(entry.value));
    }
    // A column from 0 to 2 is kept, so a list sorted by date stays that way across refreshes; a
    // value outside the columns, such as -1, falls back to the name column. The direction is kept
    // in both cases.
    m_listView->setSorting(sortColumn >= 0 && sortColumn < m_listView->columns() ? sortColumn : 0, ascending);
}

void ProjectOpenDialog::selectBestRow()
{
    QTreeWidgetItem *chosen = nullptr;
    for (int row = 0; row < m_listView->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = m_listView->topLevelItem(row);
        // admits() accepts the name part anywhere, but a row that begins with it is preferred: for
        // "main", with "domain.c" listed before "main.c", the second row is chosen. An empty name
        // part matches the first row at once.
        if (item->text(0).toLower().startsWith(m_filter.namePart)) {
            chosen = item;
            break;
        }
    }
    // No name begins with the typed part, so the top row is taken. It is null for an empty list,
    // which then stays without a selection.
    if (!chosen)
        chosen = m_listView->topLevelItem(0);
    if (!chosen)
        return;
    m_listView->setCurrentItem(chosen);
    // The selection is what selectedItem(), and through it OK and openFile(), goes by, not the
    // current row.
    chosen->setSelected(true);
    m_listView->scrollToItem(chosen);
}

ProjectOpenItem *ProjectOpenDialog::selectedItem() const
{
    const QList<QTreeWidgetItem *> selected = m_listView->selectedItems();
    return selected.isEmpty() ? nullptr : dynamic_cast<ProjectOpenItem *>(selected.first());
}

void ProjectOpenDialog::selectionChanged()
{
    if (QPushButton *ok = okButton())
        ok->setEnabled(selectedItem() != nullptr);
}

void ProjectOpenDialog::updateHistoryButtons()
{
    m_backButton->setEnabled(m_store->canGoBack());
    m_forwardButton->setEnabled(m_store->canGoForward());
}

void ProjectOpenDialog::openFile()
{
    ProjectOpenItem *item = selectedItem();
    // Return in the search field gets here without passing the OK button, so an empty list has to
    // be handled although OK is disabled then.
    if (!item)
        return;
    // A fresh QFileInfo looks at the disk again; the row's copy may hold cached answers from when
    // the list was filled.
    const QFileInfo info(item->fileInfo().absoluteFilePath());
    if (info.isDir()) {
        // The dialog stays open, and the typed text keeps narrowing the entries of the new folder.
        m_store->goToFolder(info.absoluteFilePath());
        return;
    }
    // The file may have been removed since it was listed; the dialog then stays open with nothing
    // changed.
    if (!info.exists())
        return;
    const QString path = info.absoluteFilePath();
    // accept() keeps the geometry; the main window opens the file after the
    // dialog has gone from the screen.
    accept();
    guiHost()->openFile(path);
}

void ProjectOpenDialog::forwardToFilesInSolution()
{
    // Uses goTo(), unlike the constructor, whose setLocation() lists a place without recording it
    // in the history.
    m_store->goTo(VirtualStore::Location(VirtualStore::SolutionFiles));
}

void ProjectOpenDialog::forwardToFilesInProject()
{
    m_store->goTo(VirtualStore::Location(VirtualStore::ProjectFiles));
}

void ProjectOpenDialog::forwardToMyProjects()
{
    m_store->goTo(VirtualStore::Location(VirtualStore::Projects));
}

void ProjectOpenDialog::headerClicked(int section)
{
    // Nothing to do on a click: fillList() reads the sort column and direction from the header
    // itself at each refill.
    Q_UNUSED(section);
}
