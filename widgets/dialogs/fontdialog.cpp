/*
 * Lets the user pick a font through a cascade of lists: a family leads to a script, the script
 * refills the styles, a style refills the sizes, and a size updates the sample. The steps are
 * linked by the lists' highlighted signals, so making a row current in code drives the later steps
 * just as a click does. The current choice is kept as texts in the private struct, and currentFont
 * builds the font from them and the two effect boxes. The list rows for families and scripts must
 * stay in step with the name lists beside them, because the slots turn a row number into a name.
 * An event filter keeps the focus in the edits and passes the list keys on to the lists.
 */
#include "widgets/dialogs/fontdialog.h"

#include "support/diagnosticlog.h"
#include "widgets/inputs/studiocombobox.h"
#include "widgets/controls/studioframe.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistbox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>

#include <optional>

namespace fontdialog {

// Writing systems are numbered from 0 (any) up to this one.
constexpr int lastWritingSystem = 33;

// The family font matching falls back to last of all; the font class no
// longer names one.
const QString lastResortFamily = QStringLiteral("helvetica");

// The buddy is what makes the "&" shortcut in the text move the focus to the field, so the field
// has to exist before its label.
QLabel *makeLabel(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    label->setIndent(2);
    return label;
}

// With the edit as focus proxy, focus meant for the list's viewport goes to the edit, from which
// eventFilter sends the list keys back.
void makeListFrame(StudioListBox *list, QWidget *edit)
{
    list->setFrameStyle(QFrame::Box | QFrame::Plain);
    list->setLineWidth(1);
    list->viewport()->setFocusProxy(edit);
}

// The first row, among all but the last, whose number is at least `size`;
// else the last row.
int sizeRowFor(const StudioListBox *list, int size)
{
    // With rows 8, 10, 12 and 14, size 11 gives row 2 and size 20 gives row 3. The last row is the
    // answer when no earlier one fits, so it needs no test; an empty list gives -1.
    const int last = list->count() - 1;
    for (int i = 0; i < last; ++i)
        if (list->text(i).toInt() >= size)
            return i;
    return last;
}

// Compares the exact text, case included, and answers -1 when no row has it, which callers must
// check before using the row.
int rowWithText(const StudioListBox *list, const QString &text)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->text(i) == text)
            return i;
    return -1;
}

// These keys have no use for the cursor in a one-line edit, so the list can have them; Left,
// Right, Home and End stay with the edit.
bool isListKey(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
}

// On cancel the caller gets the initial font back, or a default-constructed one if none was given,
// so `ok` is the way to tell a cancel from a choice. `ok` may be null.
QFont runDialog(bool *ok, const std::optional<QFont> &initial, bool fixedPitchOnly, QWidget *parent,
                const char *name)
{
    QFont result = initial.value_or(QFont());
    FontDialog dialog(fixedPitchOnly, parent, name, true);
    if (initial)
        dialog.selectFont(*initial);
    dialog.setCaption(FontDialog::tr("Select Font"));
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (accepted)
        result = dialog.currentFont();
    if (ok)
        *ok = accepted;
    return result;
}

} // namespace fontdialog

// Splits a name into lower-case parts, so that callers compare without regard to case. "Abc-Sans"
// and "Sans [Abc]" both give foundry "abc" and family "sans"; plain "Sans" gives an empty foundry.
// A hyphen is looked for first, and the text before the first one is then the foundry whatever
// brackets follow.
void parseFamilyName(const QString &name, QString &foundry, QString &family)
{
    const QString lower = name.toLower();
    const int hyphen = lower.indexOf(QLatin1Char('-'));
    if (hyphen >= 0) {
        foundry = lower.left(hyphen);
        family = lower.mid(hyphen + 1);
        return;
    }
    const int open = lower.indexOf(QLatin1Char('['));
    const int close = lower.lastIndexOf(QLatin1Char(']'));
    // Without a bracketed foundry after the family (also for a "]" that
    // comes before the "["), the whole name is the family.
    if (open < 0 || close < 0 || close <= open) {
        foundry.clear();
        family = lower;
        return;
    }
    // In "sans [abc]" the brackets are at 5 and 9, so the foundry is the 3 characters from 6. One
    // space before the bracket is dropped, which ends the family at 4.
    foundry = lower.mid(open + 1, close - open - 1);
    const int familyEnd = open > 0 && lower.at(open - 1) == QLatin1Char(' ') ? open - 1 : open;
    family = lower.left(familyEnd);
}

// Holds the widgets, the current choice and the names behind the rows. The widgets belong to their
// Qt parents, so these pointers own nothing.
struct FontDialog::Private
{
    QLabel *familyLabel = nullptr;
    StudioLineEdit *familyLineEdit = nullptr;
    StudioListBox *familyListBox = nullptr;
    QLabel *styleLabel = nullptr;
    StudioLineEdit *styleLineEdit = nullptr;
    StudioListBox *styleListBox = nullptr;
    QLabel *sizeLabel = nullptr;
    StudioLineEdit *sizeLineEdit = nullptr;
    StudioListBox *sizeListBox = nullptr;
    QGroupBox *effectsGroup = nullptr;
    QCheckBox *strikeOutCheck = nullptr;
    QCheckBox *underlineCheck = nullptr;
    QGroupBox *sampleGroup = nullptr;
    QLineEdit *sampleLineEdit = nullptr;
    QLabel *encodingLabel = nullptr;
    StudioComboBox *encodingCombo = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;
    // The choice made so far, as text. The update methods read these values, so a slot must store
    // its own part before it refills the next list.
    QString family;
    QString script;
    QString style;
    QString size;
    // Entry i belongs to row i of the family list, and in scriptNames to writing system number i.
    QStringList familyNames;
    QStringList scriptNames;
    bool fixedPitchOnly = false;

    // The edit that belongs to an edit, a list or a list's viewport.
    QLineEdit *editFor(const QObject *object) const
    {
        // Compares addresses only, so any object can be passed; one that belongs to none of the
        // three pairs gives null.
        const std::pair<StudioLineEdit *, StudioListBox *> pairs[] = {
            {familyLineEdit, familyListBox}, {styleLineEdit, styleListBox}, {sizeLineEdit, sizeListBox}};
        for (const auto &[edit, list] : pairs)
            if (object == edit || object == list || object == list->viewport())
                return edit;
        return nullptr;
    }
    // Any edit other than the family and style ones is taken for the size edit, so pass one of the
    // three.
    StudioListBox *listFor(const QLineEdit *edit) const
    {
        if (edit == familyLineEdit)
            return familyListBox;
        if (edit == styleLineEdit)
            return styleListBox;
        return sizeListBox;
    }
};

FontDialog::FontDialog(bool fixedPitchOnly, QWidget *parent, const char *name, bool modal, Qt::WindowFlags flags)
    : StudioDialog(parent, name, true, "Font Dialog", QSize(560, 440), flags), d(std::make_unique<Private>())
{
    // updateFamilies reads this below, so it has to be set first.
    d->fixedPitchOnly = fixedPitchOnly;
    buildWidgets();

    connect(d->familyListBox, qOverload<int>(&QTx::ListBox::highlighted), this,
            qOverload<int>(&FontDialog::familyHighlighted));
    // QComboBox sends activated for a user's choice only. Filling the combo or setting its index
    // in code does not start the cascade.
    connect(d->encodingCombo, &QComboBox::activated, this, qOverload<int>(&FontDialog::scriptHighlighted));
    connect(d->styleListBox, qOverload<const QString &>(&QTx::ListBox::highlighted), this,
            &FontDialog::styleHighlighted);
    connect(d->sizeListBox, qOverload<const QString &>(&QTx::ListBox::highlighted), this,
            &FontDialog::sizeHighlighted);
    // Lets a typed size take effect at once, even one that the list does not offer.
    connect(d->sizeLineEdit, &QLineEdit::textChanged, this, &FontDialog::sizeChanged);
    connect(d->strikeOutCheck, &QCheckBox::clicked, this, &FontDialog::updateSample);
    connect(d->underlineCheck, &QCheckBox::clicked, this, &FontDialog::updateSample);

    // The script combo is still empty: this sets the family only.
    updateFamilies();
    if (d->familyListBox->count() > 0)
        d->familyListBox->setCurrentItem(0);
    layOut();

    // OK and Cancel are wired here rather than by the base, so that OK can
    // leave a non-modal chooser open.
    buttonFrame(true);
    setButtons(int(Ok) | DefaultButton | OwnHandling, int(Cancel) | EscapeButton | OwnHandling, 0, 0);
    d->okButton = buttonAt(0);
    d->cancelButton = buttonAt(1);
    // Qt calls directly connected slots in the order of their connection, so a modal dialog has
    // already been accepted when fontSelected is sent. In a non-modal one OK just sends the font.
    if (modal)
        connect(d->okButton, &QPushButton::clicked, this, &FontDialog::accept);
    connect(d->okButton, &QPushButton::clicked, this, &FontDialog::emitSelectedFont);
    d->okButton->setDefault(true);
    d->okButton->setFixedWidth(80);
    connect(d->cancelButton, &QPushButton::clicked, this, &FontDialog::reject);
    d->cancelButton->setFixedWidth(80);

    updateScripts();

    // The element type is spelled out because edits and lists are different classes and could not
    // be deduced as one.
    for (QWidget *watched : std::initializer_list<QWidget *>{d->familyLineEdit, d->styleLineEdit, d->sizeLineEdit,
                                                              d->familyListBox, d->styleListBox, d->sizeListBox})
        watched->installEventFilter(this);
    // Presses land on the lists' viewports.
    for (StudioListBox *list : {d->familyListBox, d->styleListBox, d->sizeListBox})
        list->viewport()->installEventFilter(this);
    d->familyLineEdit->setFocus(Qt::OtherFocusReason);
}

// Defined here because the unique_ptr needs the complete Private struct to delete it.
FontDialog::~FontDialog() = default;

// The order of creation also sets Qt's default tab order, so moving these lines changes how the
// keyboard walks through the dialog.
void FontDialog::buildWidgets()
{
    QWidget *frame = mainFrame();
    d->familyLineEdit = new StudioLineEdit(frame, "font-dialog-family-line-edit:flat");
    d->familyListBox = new StudioListBox(frame, "font-dialog-family-list-box:flat");
    d->familyLabel = fontdialog::makeLabel(QStringLiteral("&Font"), d->familyLineEdit, frame);
    d->styleLineEdit = new StudioLineEdit(frame, "font-dialog-style-line-edit:flat");
    d->styleListBox = new StudioListBox(frame, "font-dialog-style-list-box:flat");
    d->styleLabel = fontdialog::makeLabel(QStringLiteral("Font st&yle"), d->styleLineEdit, frame);
    d->sizeLineEdit = new StudioLineEdit(frame, "font-dialog-size-line-edit:flat");
    d->sizeListBox = new StudioListBox(frame, "font-dialog-size-list-box:flat");
    d->sizeLabel = fontdialog::makeLabel(QStringLiteral("&Size"), d->sizeLineEdit, frame);
    for (QLineEdit *edit : {d->familyLineEdit, d->styleLineEdit, d->sizeLineEdit})
        edit->setFocusPolicy(Qt::StrongFocus);
    fontdialog::makeListFrame(d->familyListBox, d->familyLineEdit);
    fontdialog::makeListFrame(d->styleListBox, d->styleLineEdit);
    fontdialog::makeListFrame(d->sizeListBox, d->sizeLineEdit);

    d->effectsGroup = new QGroupBox(QStringLiteral("Effects"), frame);
    auto *effects = new QVBoxLayout(d->effectsGroup);
    d->strikeOutCheck = new QCheckBox(QStringLiteral("Stri&keout"), d->effectsGroup);
    d->underlineCheck = new QCheckBox(QStringLiteral("&Underline"), d->effectsGroup);
    effects->addWidget(d->strikeOutCheck);
    effects->addWidget(d->underlineCheck);

    d->sampleGroup = new QGroupBox(tr("Sample"), frame);
    d->sampleGroup->setObjectName(QStringLiteral("sample text"));
    auto *sample = new QHBoxLayout(d->sampleGroup);
    // A first text only; choosing a script replaces it with that writing system's own sample.
    d->sampleLineEdit = new QLineEdit(QStringLiteral("AaBbYyZz"), d->sampleGroup);
    d->sampleLineEdit->setObjectName(QStringLiteral("r/w sample text"));
    d->sampleLineEdit->setAlignment(Qt::AlignCenter);
    sample->addWidget(d->sampleLineEdit);

    d->encodingCombo = new StudioComboBox(true, frame, "font-dialog-encoding-combo:flat");
    d->encodingCombo->setFocusPolicy(Qt::StrongFocus);
    d->encodingLabel = fontdialog::makeLabel(tr("Scr&ipt"), d->encodingCombo, frame);
    d->encodingLabel->setObjectName(QStringLiteral("encoding label"));
}

void FontDialog::layOut()
{
    auto *grid = new QGridLayout(mainFrame());
    grid->setContentsMargins(12, 12, 12, 12);
    // The grid adds no gaps of its own; they come from the spacer items below.
    grid->setSpacing(0);
    grid->addWidget(d->familyLabel, 0, 0);
    grid->addWidget(d->styleLabel, 0, 2);
    grid->addWidget(d->sizeLabel, 0, 4);
    grid->addWidget(d->familyLineEdit, 1, 0);
    grid->addWidget(d->styleLineEdit, 1, 2);
    grid->addWidget(d->sizeLineEdit, 1, 4);
    grid->addWidget(d->familyListBox, 2, 0);
    grid->addWidget(d->styleListBox, 2, 2);
    grid->addWidget(d->sizeListBox, 2, 4);
    grid->addWidget(d->effectsGroup, 4, 0);
    // Spans rows 4 to 7 and columns 2 to 4, beside the effects, the script label and the combo.
    grid->addWidget(d->sampleGroup, 4, 2, 4, 3);
    grid->addWidget(d->encodingLabel, 5, 0);
    grid->addWidget(d->encodingCombo, 7, 0);
    // Extra width is shared 38 : 24 : 10, so the family column takes a little over half of it.
    grid->setColumnStretch(0, 38);
    grid->setColumnStretch(2, 24);
    grid->setColumnStretch(4, 10);
    const auto spacer = [](int width, int height) {
        return new QSpacerItem(width, height, QSizePolicy::Minimum, QSizePolicy::Minimum);
    };
    // Room between the columns and under the lists, and a little between a
    // caption and its field, so that the parts read as groups.
    for (int column : {1, 3, 5})
        grid->addItem(spacer(12, 0), 0, column);
    for (QLabel *caption : {d->familyLabel, d->styleLabel, d->sizeLabel})
        caption->setContentsMargins(0, 0, 0, 3);
    grid->addItem(spacer(0, 18), 3, 0);
    grid->addItem(spacer(0, 12), 8, 0);
    grid->addItem(spacer(0, 2), 6, 0);
}

QFont FontDialog::chooseFont(bool *ok, const QFont &initial, bool fixedPitchOnly, QWidget *parent, const char *name)
{
    return fontdialog::runDialog(ok, initial, fixedPitchOnly, parent, name);
}

// Passing no font is not the same as passing a default one: runDialog then skips selectFont and
// leaves the dialog as its constructor set it up.
QFont FontDialog::chooseFont(bool *ok, bool fixedPitchOnly, QWidget *parent, const char *name)
{
    return fontdialog::runDialog(ok, std::nullopt, fixedPitchOnly, parent, name);
}

QStringList FontDialog::familyNames() const
{
    return d->familyNames;
}

// Adds to the list and to the names together, which keeps row i and familyNames.at(i) the same
// family. A family put into the list alone would be ignored or would shift the rows after it.
void FontDialog::listFamilies(const QStringList &families)
{
    d->familyListBox->insertStringList(families);
    d->familyNames += families;
}

// Both lists are emptied, since updateFamilies appends. The former family is not looked up again;
// the first row becomes current.
void FontDialog::reloadFamilies()
{
    d->familyListBox->clear();
    d->familyNames.clear();
    updateFamilies();
    if (d->familyListBox->count() > 0)
        d->familyListBox->setCurrentItem(0);
}

void FontDialog::updateFamilies()
{
    QStringList kept;
    for (const QString &family : QFontDatabase::families()) {
        // The pitch is asked of QFontInfo, which describes the font really matched. The flag is
        // tested first, so the lookup is skipped when all families are wanted.
        if (d->fixedPitchOnly && !QFontInfo(QFont(family)).fixedPitch())
            continue;
        kept.append(family);
    }
    listFamilies(kept);
}

void FontDialog::updateScripts()
{
    d->encodingCombo->clear();
    d->scriptNames.clear();
    for (int system = 0; system <= fontdialog::lastWritingSystem; ++system) {
        const QString name = QFontDatabase::writingSystemName(QFontDatabase::WritingSystem(system));
        // Stops instead of skipping: a name left out in the middle would shift the later rows, and
        // scriptHighlighted turns a row straight back into a writing system number.
        if (name.isEmpty())
            break;
        d->scriptNames.append(name);
    }
    if (!d->scriptNames.isEmpty())
        d->encodingCombo->addItems(d->scriptNames);
    else if (logMask & LogWarnings)
        logMessage("warning", LogNewline, "FontDialog::updateScripts: Internal error, no scripts for family \"%s\"",
                   d->family.toLatin1().constData());
}

// Asks for the styles of d->family, which must be stored by then. The script has no part in the
// query and appears in the warning only.
void FontDialog::updateStyles()
{
    d->styleListBox->clear();
    const QStringList styles = QFontDatabase::styles(d->family);
    if (!styles.isEmpty())
        d->styleListBox->insertStringList(styles);
    else if (logMask & LogWarnings)
        logMessage("warning", LogNewline,
                   "FontDialog::updateStyles: Internal error, no styles for family \"%s\" with script \"%s\"",
                   d->family.toLatin1().constData(), d->script.toLatin1().constData());
}

// Depends on both d->family and d->style. Sizes are listed as plain decimal text, which sizeRowFor
// converts back to numbers.
void FontDialog::updateSizes()
{
    d->sizeListBox->clear();
    const QList<int> sizes = QFontDatabase::pointSizes(d->family, d->style);
    for (int size : sizes)
        d->sizeListBox->insertItem(QString::asprintf("%i", size));
    if (sizes.isEmpty() && (logMask & LogWarnings))
        logMessage("warning", LogNewline,
                   "FontDialog::updateSizes: Internal error, no pointsizes for family \"%s\" with script \"%s\"\n"
                   "and style \"%s\"",
                   d->family.toLatin1().constData(), d->script.toLatin1().constData(),
                   d->style.toLatin1().constData());
}

bool FontDialog::selectsAssociatedText() const
{
    return style()->styleHint(QStyle::SH_FontDialog_SelectAssociatedText, nullptr, this);
}

// The focus test matters because one choice fills several edits in turn; without it the text would
// be selected in all of them.
void FontDialog::selectAllWhenAssociated(QLineEdit *edit) const
{
    if (edit->hasFocus() && selectsAssociatedText())
        edit->selectAll();
}

void FontDialog::familyHighlighted(int index)
{
    // The list may hold a row that is no family (selectFont's temporary one).
    if (index < 0 || index >= d->familyNames.size())
        return;
    familyHighlighted(d->familyNames.at(index));
}

void FontDialog::familyHighlighted(const QString &name)
{
    d->familyLineEdit->setText(d->familyListBox->text(d->familyListBox->currentItem()));
    selectAllWhenAssociated(d->familyLineEdit);
    d->family = name;
    // Needed even when the script stays the same, because the new family has its own styles and
    // sizes.
    if (d->encodingCombo->count() > 0)
        scriptHighlighted(d->encodingCombo->currentIndex());
}

void FontDialog::scriptHighlighted(int index)
{
    if (index < 0 || index >= d->scriptNames.size())
        return;
    scriptHighlighted(d->scriptNames.at(index));
    // The row serves directly as the writing system number, which holds as long as updateScripts
    // leaves no gaps.
    d->sampleLineEdit->setText(QFontDatabase::writingSystemSample(QFontDatabase::WritingSystem(index)));
}

void FontDialog::scriptHighlighted(const QString &name)
{
    d->script = name;
    // Read before updateStyles clears the list, so that a style such as "Bold" can be kept when
    // the new family has it too.
    const QString previousStyle = d->styleListBox->text(d->styleListBox->currentItem());
    updateStyles();
    // Without styles there is no row to make current, so the cascade ends here.
    if (d->styleListBox->count() == 0)
        return;
    const int row = fontdialog::rowWithText(d->styleListBox, previousStyle);
    if (row >= 0)
        d->styleListBox->setCurrentItem(row);
    // Reached without a current row when the former style is missing here; the first style then
    // takes its place.
    if (d->styleListBox->currentItem() < 0)
        d->styleListBox->setCurrentItem(0);
}

void FontDialog::styleHighlighted(const QString &name)
{
    d->styleLineEdit->setText(name);
    selectAllWhenAssociated(d->styleLineEdit);
    d->style = name;
    // The old size is taken before the list is refilled. Coming from 11 to a family with 10 and 12
    // selects 12; with no size yet it counts as 0, which selects the first row.
    const int previousSize = d->size.toInt();
    updateSizes();
    if (d->sizeListBox->count() > 0)
        d->sizeListBox->setCurrentItem(fontdialog::sizeRowFor(d->sizeListBox, previousSize));
}

void FontDialog::sizeHighlighted(const QString &text)
{
    // A changed text reaches sizeChanged from inside this call. When the edit already shows the
    // text no signal comes, so the size is stored below in any case.
    d->sizeLineEdit->setText(text);
    selectAllWhenAssociated(d->sizeLineEdit);
    d->size = text;
    updateSample();
}

// Text that is not a whole number, such as an empty edit while typing, leaves the last size in
// force. Zero and negative numbers are stored and get their meaning in currentFont. The list's
// current row is left alone.
void FontDialog::sizeChanged(const QString &text)
{
    if (text == d->size)
        return;
    bool number = false;
    text.toInt(&number, 10);
    if (!number)
        return;
    d->size = text;
    updateSample();
}

QFont FontDialog::currentFont() const
{
    int pointSize = d->size.toInt();
    // No size, a zero or a negative one all mean the usual 12 points.
    if (pointSize <= 0)
        pointSize = 12;
    // Family, style and size make up the font; strikeout and underline are not part of a style, so
    // they are set afterwards. The script is not used.
    QFont font = QFontDatabase::font(d->family, d->style, pointSize);
    font.setStrikeOut(d->strikeOutCheck->isChecked());
    font.setUnderline(d->underlineCheck->isChecked());
    return font;
}

// The one place that sends fontHighlighted, so code that changes the choice should end here to
// keep the sample and listeners up to date.
void FontDialog::updateSample()
{
    const QFont font = currentFont();
    d->sampleLineEdit->setFont(font);
    Q_EMIT fontHighlighted(font);
}

void FontDialog::emitSelectedFont()
{
    Q_EMIT fontSelected(currentFont());
}

// Shows `font` in the dialog, working from family to style to size. The order is needed because
// each step refills the lists that the next one searches.
void FontDialog::selectFont(const QFont &font)
{
    // A current row that is no family: making the match current below
    // always runs the cascade, even when the match was current before.
    auto *placeholder = new QTx::ListBoxText(QString());
    // It goes behind the families and gets no entry in familyNames, so the rows found below still
    // fit.
    d->familyListBox->insertItem(placeholder);
    {
        const QSignalBlocker blocker(d->familyListBox);
        d->familyListBox->setCurrentItem(d->familyListBox->count() - 1);
    }

    QString wantedFoundry;
    QString wantedFamily;
    parseFamilyName(font.family(), wantedFoundry, wantedFamily);
    // Family names here are lower-cased, so the fallbacks are compared so too.
    const QString lastResort = fontdialog::lastResortFamily;
    const QString defaultFamily = font.defaultFamily().toLower();
    // The first row with the same foundry and family wins outright. Otherwise rows compete by
    // rank: 1 for the last resort, 2 for the font's default family, 3 for the wanted family from
    // another foundry. Looking for "Sans [abc]" among "Helvetica" and "Sans [xyz]" gives row 0
    // rank 1, then row 1 a higher one, so row 1 is chosen.
    int match = -1;
    int bestRank = 0;
    int bestIndex = 0;
    for (int i = 0; i < d->familyNames.size(); ++i) {
        QString foundry;
        QString family;
        parseFamilyName(d->familyNames.at(i), foundry, family);
        if (foundry == wantedFoundry && family == wantedFamily) {
            match = i;
            break;
        }
        const bool passes[] = {family == lastResort, family == defaultFamily, family == wantedFamily};
        // Starting above the best rank means a later row must beat it; among equals the earlier
        // row stays.
        for (int rank = bestRank + 1; rank <= 3; ++rank) {
            if (passes[rank - 1]) {
                bestRank = rank;
                bestIndex = i;
                break;
            }
        }
    }
    // Falls back to the first row when nothing matched. The highlighted signal sent here fills the
    // styles and sizes used below.
    d->familyListBox->setCurrentItem(match >= 0 ? match : bestRank > 0 ? bestIndex : 0);
    delete placeholder;

    const QString styleName = QFontDatabase::styleString(font);
    if (!styleName.isEmpty() && d->styleListBox->count() > 0) {
        // A style the family does not have leaves the one picked by the cascade.
        const int row = fontdialog::rowWithText(d->styleListBox, styleName);
        if (row >= 0)
            d->styleListBox->setCurrentItem(row);
    }
    if (d->sizeListBox->count() > 0) {
        // QFontInfo gives a point size even for a font set in pixels, where QFont::pointSize() is
        // -1.
        const int pointSize = QFontInfo(font).pointSize();
        d->sizeListBox->setCurrentItem(fontdialog::sizeRowFor(d->sizeListBox, pointSize));
        // Has to follow the row change, which writes the row's own text into the edit. For 11
        // points in a list of 10 and 12, row 12 is current but the edit ends up with 11, and
        // sizeChanged stores that as the size.
        d->sizeLineEdit->setText(QString::number(pointSize));
    }
    // setChecked does not send clicked, so the sample is updated by hand after both boxes are set.
    d->strikeOutCheck->setChecked(font.strikeOut());
    d->underlineCheck->setChecked(font.underline());
    updateSample();
}

// Watches the three edits, their lists and the lists' viewports; events of other objects go
// straight to the base class.
bool FontDialog::eventFilter(QObject *watched, QEvent *event)
{
    QLineEdit *edit = d->editFor(watched);
    if (!edit)
        return StudioDialog::eventFilter(watched, event);
    const bool onEdit = watched == edit;
    switch (event->type()) {
    case QEvent::FocusIn:
        if (onEdit && selectsAssociatedText())
            edit->selectAll();
        break;
    case QEvent::KeyPress:
        if (onEdit && fontdialog::isListKey(static_cast<QKeyEvent *>(event)->key())) {
            StudioListBox *list = d->listFor(edit);
            const int before = list->currentItem();
            // The list is watched as well, so this event passes through the filter again. There
            // `onEdit` is false, which keeps it from being forwarded a second time.
            QCoreApplication::sendEvent(list, event);
            if (list->currentItem() != before && selectsAssociatedText())
                edit->selectAll();
            // The key is used up here, so the edit does not handle it too.
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        // The press itself still goes on to the list and can pick a row, while the keyboard stays
        // with the edit.
        if (!onEdit)
            edit->setFocus(Qt::OtherFocusReason);
        break;
    default:
        break;
    }
    return StudioDialog::eventFilter(watched, event);
}
