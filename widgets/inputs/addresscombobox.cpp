/*
 * Offers matches for the text of a line edit in a separate list window, and runs that text as a
 * Forth line on Return. Each change of the text makes refreshMatches rebuild the list, from a
 * directory when the text has a slash or backslash and from the solution's files otherwise. Keys
 * reach the list in two ways, Tab through the event filter and the others through keyPressEvent,
 * and both end in showCurrentMatch. Text set by the code is written with the line edit's signals
 * blocked, so that it doesn't start a new search, and m_rememberedText is what Escape brings back.
 */
#include "widgets/inputs/addresscombobox.h"

#include "forth/forthexception.h"
#include "forth/forthinstaller.h"
#include "forth/forthinterpreter.h"
#include "forth/source.h"
#include "framework/choosers/choicenarrowingwidget.h"
#include "framework/documents/filetypes.h"
#include "framework/documents/virtualstore.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "support/gui/guihost.h"
#include "widgets/itemviews/matchlistboxitem.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistbox.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QSignalBlocker>

#include <exception>

namespace addresscombobox {

using Match = MatchIterator::Match;

constexpr int maxRows = 20;

// A filter that is itself a directory lists all of it, since an empty name part is contained in
// every name. Otherwise the last component is the name part: "src/ma" searches "src" for names
// containing "ma", unless "src/ma" is a directory.
void listDirectoryMatches(const QString &filter, StudioListBox *list)
{
    const QStringList extensions = FileTypes::instance() ? FileTypes::instance()->extensions() : QStringList();
    const QFileInfo typed(filter);
    QString directory = filter;
    QString namePart;
    if (!typed.isDir()) {
        directory = typed.path();
        namePart = typed.fileName();
    }
    for (const QFileInfo &entry : QDir(directory).entryInfoList()) {
        const QString name = entry.fileName();
        if (name == QLatin1String(".") || name == QLatin1String("..") || entry.isSymLink()
            || !name.contains(namePart, Qt::CaseInsensitive))
            continue;
        // Directories pass without an extension test, so the user can walk further down. Without a
        // FileTypes instance the extension list is empty and only directories remain.
        if (!entry.isDir() && !extensions.contains(entry.suffix(), Qt::CaseInsensitive))
            continue;
        Match match;
        match.text = QDir::toNativeSeparators(entry.absoluteFilePath());
        match.detail = name;
        match.icon = VirtualStore::fileDisplayNameAndIcon(entry, 8).icon;
        match.index = 0;
        list->insertItem(new MatchListBoxItem(match));
    }
}

// Walks the element, its later siblings and everything below them, depth first; a null element
// ends the recursion. The filter must already be in lower case, because only the file name is
// lowered here. An empty filter matches every file.
void addSolutionFiles(ProjectElement *element, const QString &filter, const QString &configuration,
                      StudioListBox *list)
{
    for (ProjectElement *node = element; node; node = node->nextSiblingElement()) {
        // Skips the whole subtree of a configuration, as the recursive call below is not reached.
        if (node->kind() == ProjectElement::Configuration)
            continue;
        if (node->kind() == ProjectElement::File) {
            node->resolvePaths(configuration);
            const QString path = node->resolvedPath().absoluteFilePath();
            const QString name = QFileInfo(path).fileName();
            if (name.toLower().contains(filter)) {
                Match match;
                match.text = QDir::toNativeSeparators(path);
                match.detail = name;
                match.index = 0;
                list->insertItem(new MatchListBoxItem(match));
            }
        }
        addSolutionFiles(node->firstChildElement(), filter, configuration, list);
    }
}

} // namespace addresscombobox


AddressComboBox::AddressComboBox(QWidget *parent, const char *name)
    : SearchBox(parent, name, 4)
{
    // The line edit has the keyboard while the user types, so its Tab keys can only be caught by a
    // filter.
    lineEdit()->installEventFilter(this);
    setFrameStyle(QFrame::NoFrame);
    // A window of its own that never takes the keyboard: typing goes on in
    // the field while the list is open.
    m_matchList = std::make_unique<StudioListBox>(
        true, nullptr, nullptr,
        Qt::Tool | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus);
    m_matchList->setAttribute(Qt::WA_ShowWithoutActivating);
    m_matchList->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_matchList->setLineWidth(1);
    m_matchList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_matchList->setFocusPolicy(Qt::NoFocus);
    m_matchList->hide();
    lineEdit()->setBadgeAlwaysShown(false);

    connect(lineEdit(), &QLineEdit::textChanged, this, &AddressComboBox::refreshMatches);
    connect(lineEdit(), &QLineEdit::returnPressed, this, &AddressComboBox::returnPressed);
    connect(m_matchList.get(), &QTx::ListBox::clicked, this, &AddressComboBox::itemClicked);
}

// Defined here because the header only forward-declares StudioListBox, and the unique_ptr needs
// the complete type to delete it.
AddressComboBox::~AddressComboBox() = default;

// Sets the text that Escape and Alt return to. With the signals blocked refreshMatches doesn't
// run, so setting an address opens no list.
void AddressComboBox::setText(const QString &text)
{
    m_rememberedText = text;
    const QSignalBlocker blocker(lineEdit());
    lineEdit()->setText(text);
}

void AddressComboBox::selectAll()
{
    lineEdit()->selectAll();
}

QString AddressComboBox::text() const
{
    return lineEdit()->text();
}

// Unlike setText this lets textChanged through, so the matches are refreshed, and the remembered
// text stays as it was.
void AddressComboBox::clear()
{
    lineEdit()->clear();
}

void AddressComboBox::closeList()
{
    m_matchList->hide();
}

void AddressComboBox::matchActivated(int index)
{
    itemClicked(m_matchList->item(index));
}

// Closes the list only for an item that carries a match; on anything else it stays open.
void AddressComboBox::itemClicked(QTx::ListBoxItem *item)
{
    if (ChoiceNarrowingWidget::matchOf(item))
        closeList();
}

void AddressComboBox::refreshMatches()
{
    // Lower case is what addSolutionFiles compares with, and simplified() trims the ends and joins
    // runs of blanks: "  Main   Win " becomes "main win".
    const QString filter = lineEdit()->text().toLower().simplified();
    StudioListBox *list = m_matchList.get();
    list->clear();
    if (!m_matchingEnabled)
        return;

    if (filter.contains(QLatin1Char('/')) || filter.contains(QLatin1Char('\\'))) {
        addresscombobox::listDirectoryMatches(filter, list);
    } else if (ProjectSystem *system = guiHost()->projectSystem()) {
        if (ProjectElement *solution = system->solution())
            addresscombobox::addSolutionFiles(solution, filter, guiHost()->buildConfiguration(), list);
    }

    if (list->count() > 0)
        list->setCurrentItem(0);
    const int rows = ChoiceNarrowingWidget::rowsHeight(list);
    // The 2 extra pixels are the frame, one line at the top and one at the bottom: rows of 100
    // pixels give a list of 102.
    list->setFixedHeight(rows ? rows + 2 : 0);
    list->setFixedWidth(width());
    if (QListWidgetItem *current = list->QListWidget::currentItem())
        list->scrollToItem(current);
    moveListUnder();

    if (list->count() > 0) {
        list->show();
        lineEdit()->setBadge(QStringLiteral("%1 of %2").arg(list->currentItem() + 1).arg(list->count()));
    } else {
        list->hide();
        lineEdit()->setBadge(QStringLiteral("No matches"));
    }
    setFocus();
}

void AddressComboBox::moveListUnder()
{
    // One pixel less than the height lets the list's top border cover the field's bottom line.
    m_matchList->move(mapToGlobal(QPoint(0, height() - 1)));
}

void AddressComboBox::showCurrentMatch()
{
    StudioListBox *list = m_matchList.get();
    const MatchIterator::Match *match = ChoiceNarrowingWidget::matchOf(list->item(list->currentItem()));
    if (!match)
        return;
    {
        // Without the blocker the new text would start a search of its own and replace the list
        // being walked. The remembered text isn't touched, so Escape still undoes the walk.
        const QSignalBlocker blocker(lineEdit());
        lineEdit()->setText(match->text);
    }
    lineEdit()->setBadge(QStringLiteral("%1 of %2").arg(list->currentItem() + 1).arg(list->count()));
}

void AddressComboBox::keyPressEvent(QKeyEvent *event)
{
    StudioListBox *list = m_matchList.get();
    const int key = event->key();
    if (key == Qt::Key_Alt || key == Qt::Key_Escape) {
        closeList();
        setText(m_rememberedText);
        SearchBox::keyPressEvent(event);
        return;
    }
    // With the list closed the key is swallowed here and goes neither to the base class nor to the
    // parent.
    if (!list->isVisible()) {
        event->accept();
        return;
    }
    const int current = list->currentItem();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (key) {
    case Qt::Key_Tab:
        if (shift) {
            if (current > 0)
                list->setCurrentItem(current - 1);
            showCurrentMatch();
            break;
        }
        [[fallthrough]];
    case Qt::Key_Down:
        // Here the walk stops at the last row, and upwards at the first; showCurrentMatch still
        // runs and writes the same match again.
        if (current + 1 < list->count())
            list->setCurrentItem(current + 1);
        showCurrentMatch();
        break;
    case Qt::Key_Backtab:
    case Qt::Key_Up:
        if (current > 0)
            list->setCurrentItem(current - 1);
        showCurrentMatch();
        break;
    case Qt::Key_Home:
    case Qt::Key_End:
        // While the line edit has the focus, Home and End are left to its text cursor.
        if (lineEdit()->hasFocus()) {
            event->ignore();
            return;
        }
        list->setCurrentItem(key == Qt::Key_Home ? 0 : list->count() - 1);
        showCurrentMatch();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return only closes the list here; the Forth line is run by returnPressed, from the line
        // edit's own signal.
        if (ChoiceNarrowingWidget::matchOf(list->item(current)))
            closeList();
        break;
    case Qt::Key_PageUp:
        ChoiceNarrowingWidget::pageUp(list);
        showCurrentMatch();
        break;
    case Qt::Key_PageDown:
        ChoiceNarrowingWidget::pageDown(list);
        showCurrentMatch();
        break;
    default:
        event->ignore();
        return;
    }
    event->accept();
}

// Takes Tab and Shift+Tab from the line edit while the list is open, before they can move the
// focus. Returning true ends the event, so keyPressEvent doesn't step a second time.
bool AddressComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit() && event->type() == QEvent::KeyPress && m_matchList->isVisible()) {
        auto *key = static_cast<QKeyEvent *>(event);
        StudioListBox *list = m_matchList.get();
        const bool shift = key->modifiers() & Qt::ShiftModifier;
        if (key->key() == Qt::Key_Tab && !shift) {
            list->selectNext(true);
            showCurrentMatch();
            return true;
        }
        // A Key_Tab that gets this far has Shift held, as the plain one has returned above. Going
        // back from the first row, or with no current row (-1), goes to the last.
        if (key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Tab) {
            if (list->currentItem() <= 0)
                list->selectLast();
            else
                list->selectPrevious(false);
            showCurrentMatch();
            return true;
        }
    }
    return SearchBox::eventFilter(watched, event);
}

QByteArray AddressComboBox::forthLine(const QString &text)
{
    QByteArray bytes = text.toLocal8Bit();
    if (bytes.size() <= maxLineBytes)
        return bytes;
    // Cut before a continuation byte never leaves half a character.
    int cut = maxLineBytes;
    // Tests the first byte that would be dropped; index 255 exists because the size is larger. In
    // UTF-8, 254 ASCII letters and a two-byte character make 256 bytes: byte 255 is a continuation
    // byte, so the cut moves to 254 and the whole character goes.
    while (cut > 0 && (static_cast<unsigned char>(bytes.at(cut)) & 0xC0) == 0x80)
        --cut;
    bytes.truncate(cut);
    return bytes;
}

void AddressComboBox::returnPressed()
{
    // Runs from the event loop: nothing the interpreter throws may leave
    // this slot; a failed line is dropped like any line's result. Its
    // errors, the budget's stop and a failed allocation all derive from
    // std::exception.
    try {
        // A new interpreter for each line, so words defined by one line are gone at the next.
        ForthInterpreter interpreter;
        installForthWords(interpreter);
        interpreter.messages = m_forthMessages;
        interpreter.setExecutionBudget(executionBudget);
        // The interpreter gets only a pointer to this source, which must therefore live until
        // interpret() has returned.
        StringSource source(forthLine(text()));
        interpreter.source = &source;
        interpreter.interpret();
    } catch (const std::exception &) {
    }
}
