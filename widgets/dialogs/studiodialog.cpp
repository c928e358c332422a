#include "widgets/dialogs/studiodialog.h"

#include "icons/appearance.h"
#include "project/propertyclass.h"
#include "project/stringprovider.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "support/gui/guihost.h"
#include "support/gui/overridecursor.h"
#include "support/gui/widgethelpers.h"
#include "support/productidentity.h"
#include "widgets/controls/disclosurepanel.h"
#include "widgets/controls/disclosurewidget.h"
#include "widgets/dialogs/messageboxtitlelabel.h"
#include "widgets/controls/studioframe.h"
#include "widgets/kernel/studiolineargradient.h"

#include <QApplication>
#include <QBoxLayout>
#include <QPushButton>
#include <QResizeEvent>

// Named: the library is compiled in unity batches.
namespace studiodialog {

// The texts of the button codes 1 to 25; 26 and 27 make a button without text.
constexpr const char *buttonTexts[] = {
    "OK", "Cancel", "&Yes", "&No", "&Abort", "&Retry", "&Ignore", "Yes to &All", "N&o to All", "Save &All",
    "Save &None", "&Install", "&Overwrite", "As &Binary", "As &Text", "Save &As", "&Save", "C&lose", "&Back",
    "&Forward", "< &Prev", "&Next >", "Go To", "&Recover", "&Discard",
};
constexpr int textCount = int(sizeof(buttonTexts) / sizeof(buttonTexts[0]));

constexpr int titleFill = 46;
constexpr int storeForGeometry = 1; // the versioned store of the environment settings
constexpr int goldenShape = 2;

int lowByte(int code)
{
    return code & StudioDialog::CodeMask;
}

bool isButtonCode(int code)
{
    return code >= 1 && code <= StudioDialog::LastButtonCode;
}

} // namespace studiodialog

StudioDialog::StudioDialog(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
}

StudioDialog::StudioDialog(QWidget *parent, const char *name, bool modal, const char *geometryName,
                           const QSize &defaultSize, Qt::WindowFlags flags)
    : StudioDialog(parent, flags)
{
    init(name, modal, geometryName);
    QRect rect = storedGeometry();
    if (rect.isNull() && defaultSize.width() >= 0 && defaultSize.height() >= 0)
        rect = centredRect(parentWidget(), defaultSize);
    applyGeometry(rect);
}

StudioDialog::StudioDialog(QWidget *parent, const char *name, bool modal, const char *geometryName,
                           int widthInChars, Qt::WindowFlags flags)
    : StudioDialog(parent, flags)
{
    init(name, modal, geometryName);
    QRect rect = storedGeometry();
    if (rect.isNull())
        rect = centredRect(parentWidget(), sizeForChars(font(), widthInChars, studiodialog::goldenShape));
    applyGeometry(rect);
}

StudioDialog::~StudioDialog()
{
    if (m_restoreCursor)
        pushOverrideCursor(m_savedCursor);
    // The value refers to its definition: it goes first.
    m_geometryValue.reset();
    m_geometryDefinition.reset();
}

void StudioDialog::init(const char *name, bool modal, const char *geometryName)
{
    if (name)
        setObjectName(QString::fromUtf8(name));
    setModal(modal);
    if (const QCursor *busy = QApplication::overrideCursor()) {
        m_savedCursor = *busy;
        m_restoreCursor = true;
        popOverrideCursor();
    }
    m_buttonCodes.fill(0);
    m_buttonFlags.fill(0);
    if (name) {
        const QString key = QString::fromUtf8(name).section(QLatin1Char(':'), 0, 0) + QStringLiteral(".caption");
        const StringProvider *strings = StringProvider::instance();
        setCaption(strings ? strings->string(key) : QString());
    }
    if (guiHost()->mainWindow()) {
        const QIcon icon = guiHost()->mainWindowIcon();
        if (!icon.isNull())
            setWindowIcon(icon);
    }
    if (geometryName) {
        const QString internal = QStringLiteral("(Internal)");
        m_geometryDefinition = std::make_unique<PropertyClass>(
            QStringLiteral("Environment/%1/Geometry").arg(QString::fromUtf8(geometryName)), PropertyClass::String,
            internal, internal, internal, internal, QString(), 0);
        m_geometryValue =
            std::make_unique<EnvironmentPropertyValue>(m_geometryDefinition.get(), studiodialog::storeForGeometry);
    }
    if (isDarkAppearance())
        setNativeAppearance(this, true);
}

QRect StudioDialog::storedGeometry() const
{
    return m_geometryValue ? propertyRect(*m_geometryValue) : QRect();
}

QRect StudioDialog::centredRect(QWidget *reference, const QSize &size)
{
    const QSize room = reference ? reference->size() : desktopGeometry().size();
    return QRect(QPoint((room.width() - size.width()) / 2, (room.height() - size.height()) / 2), size);
}

void StudioDialog::applyGeometry(const QRect &rect)
{
    const QRect onScreen = rect & desktopGeometry();
    if (!onScreen.isEmpty())
        setGeometry(onScreen);
    else if (rect.width() >= 1 && rect.height() >= 1)
        resize(rect.size());
}

QVBoxLayout *StudioDialog::dialogLayout()
{
    if (!m_layout) {
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(0);
    }
    return m_layout;
}

QFrame *StudioDialog::headerFrame()
{
    if (!m_headerFrame) {
        m_headerFrame = new QFrame(this);
        m_headerFrame->setObjectName(QStringLiteral("studio-dialog-header-frame"));
        m_headerFrame->setBackgroundRole(QPalette::Base);
        m_headerFrame->setAutoFillBackground(true);
        dialogLayout()->addWidget(m_headerFrame, 0);
    }
    return m_headerFrame;
}

StudioFrame *StudioDialog::mainFrame()
{
    if (!m_mainFrame) {
        m_mainFrame = new StudioFrame(this, "studio-dialog-main-frame");
        m_mainFrame->setFrameStyle(QFrame::NoFrame);
        dialogLayout()->addWidget(m_mainFrame, 100);
    }
    return m_mainFrame;
}

StudioFrame *StudioDialog::makeButtonFrame(bool sizeGrip)
{
    auto *frame = new StudioFrame(this, "studio-dialog-button-frame");
    frame->setFrameStyle(QFrame::NoFrame);
    dialogLayout()->addWidget(frame, 0);
    if (sizeGrip)
        frame->addSizeGrip();
    return frame;
}

StudioFrame *StudioDialog::buttonFrame(bool sizeGrip)
{
    if (!m_buttonFrame)
        m_buttonFrame = makeButtonFrame(sizeGrip);
    return m_buttonFrame;
}

StudioFrame *StudioDialog::footerFrame(bool sizeGrip)
{
    if (!m_footerFrame)
        m_footerFrame = makeButtonFrame(sizeGrip);
    m_footerFrame->show();
    return m_footerFrame;
}

void StudioDialog::addTitle(const QString &text)
{
    addTitle(text, StudioLinearGradient(studiodialog::titleFill));
}

void StudioDialog::addTitle(const QString &text, const StudioLinearGradient &gradient)
{
    QFrame *header = headerFrame();
    // A second title goes beside the first rather than replacing the layout.
    auto *layout = qobject_cast<QHBoxLayout *>(header->layout());
    if (!layout) {
        layout = new QHBoxLayout(header);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    m_titleLabel = new MessageBoxTitleLabel(text, header, false);
    m_titleLabel->setGradient(gradient);
    layout->addWidget(m_titleLabel, 100);
}

QString StudioDialog::buttonText(int code)
{
    const int index = studiodialog::lowByte(code) - 1;
    if (index < 0 || index >= studiodialog::textCount)
        return QString();
    return QString::fromLatin1(studiodialog::buttonTexts[index]);
}

QHBoxLayout *StudioDialog::buttonRow(bool sizeGrip, int leadingSpace)
{
    auto *layout = new QHBoxLayout(buttonFrame(sizeGrip));
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(8);
    if (leadingSpace != 0)
        layout->addSpacing(leadingSpace);
    layout->addStretch(100);
    return layout;
}

void StudioDialog::setButtons(int code1, int code2, int code3, int leadingSpace)
{
    using namespace studiodialog;
    if ((code2 == 0 && code3 != 0) || (code1 == 0 && code2 != 0))
        code1 = code2 = code3 = 0;

    QHBoxLayout *layout = buttonRow(true, leadingSpace);

    const std::array<int, MaximumButtons> codes{code1, code2, code3};
    m_buttonCount = 0;
    for (int place = 0; place < MaximumButtons; ++place) {
        const int code = codes[size_t(place)];
        if (code & DefaultButton)
            m_defaultIndex = place;
        if (code & EscapeButton)
            m_escapeIndex = place;
        const bool used = place == 0 || (lowByte(code) != 0 && m_buttonCount == place);
        if (!used) {
            m_buttonCodes[size_t(place)] = 0;
            continue;
        }
        m_buttonCodes[size_t(place)] = isButtonCode(lowByte(code)) ? lowByte(code) : Ok;
        m_buttonFlags[size_t(place)] = code & FlagMask;
        ++m_buttonCount;
    }

    for (int place = 0; place < MaximumButtons; ++place) {
        if (place >= m_buttonCount) {
            m_buttons[size_t(place)] = nullptr;
            continue;
        }
        const int flags = m_buttonFlags[size_t(place)];
        auto *button = new QPushButton(buttonText(m_buttonCodes[size_t(place)]), m_buttonFrame);
        button->setObjectName(QStringLiteral("button%1").arg(place + 1));
        if (place == m_defaultIndex) {
            button->setDefault(true);
            button->setFocus();
        }
        button->setAutoDefault(!(flags & NotAutoDefault));
        button->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(button, 0);
        // One connection ends the dialog once: through accept() or reject()
        // for a button that carries those flags (so the geometry is saved),
        // else with the button's own code.
        if (!(flags & OwnHandling) || (flags & (Accepts | Rejects)))
            connect(button, &QPushButton::clicked, this, &StudioDialog::buttonClicked);
        m_buttons[size_t(place)] = button;
    }
}

void StudioDialog::buttonClicked()
{
    int place = 0;
    while (place < m_buttonCount && m_buttons[size_t(place)] != sender())
        ++place;
    if (place == m_buttonCount) {
        done(0);
        return;
    }
    const int flags = m_buttonFlags[size_t(place)];
    // Both flags: the accepting call came last and decided the result.
    if (flags & Accepts)
        accept();
    else if (flags & Rejects)
        reject();
    else if (!(flags & OwnHandling))
        done(m_buttonCodes[size_t(place)]);
}

QWidget *StudioDialog::button(int code) const
{
    const int place = buttonIndex(code);
    return place < 0 ? nullptr : m_buttons[size_t(place)];
}

int StudioDialog::buttonIndex(int code) const
{
    for (int place = 0; place < m_buttonCount; ++place) {
        if (m_buttonCodes[size_t(place)] == code)
            return place;
    }
    return -1;
}

QPushButton *StudioDialog::buttonAt(int position) const
{
    return position >= 0 && position < MaximumButtons ? m_buttons[size_t(position)] : nullptr;
}

int StudioDialog::buttonCode(int position) const
{
    return position >= 0 && position < MaximumButtons ? m_buttonCodes[size_t(position)] : 0;
}

int StudioDialog::buttonFlags(int position) const
{
    return position >= 0 && position < MaximumButtons ? m_buttonFlags[size_t(position)] : 0;
}

QPushButton *StudioDialog::escapeButton() const
{
    return buttonAt(m_escapeIndex);
}

DisclosurePanel *StudioDialog::extensionPanel()
{
    if (!m_extensionPanel) {
        StudioFrame *frame = mainFrame();
        m_extensionPanel = new DisclosurePanel(QString(), frame);
        m_extensionPanel->setBackgroundMode(widgetBackgroundMode(frame));
        connect(m_extensionPanel->disclosureWidget(), &DisclosureWidget::revealed, this,
                &StudioDialog::toggleExtension);
        connect(m_extensionPanel->disclosureWidget(), &DisclosureWidget::concealed, this,
                &StudioDialog::toggleExtension);
    }
    return m_extensionPanel;
}

QSize StudioDialog::extensionSize(int state) const
{
    return state == 0 || state == 1 ? m_extensionSizes[size_t(state)] : QSize();
}

void StudioDialog::toggleExtension()
{
    if (!m_extensionPanel)
        return;
    const QSize size = m_extensionSizes[m_extensionPanel->disclosureWidget()->isConcealed() ? 1 : 0];
    if (size.width() >= 0 && size.height() >= 0)
        setFixedSize(size);
}

void StudioDialog::resizeEvent(QResizeEvent *event)
{
    const bool revealed = m_extensionPanel && !m_extensionPanel->disclosureWidget()->isConcealed();
    m_extensionSizes[revealed ? 0 : 1] = event->size();
    QDialog::resizeEvent(event);
}

void StudioDialog::setCaption(const QString &text)
{
    setWindowTitle(text.isEmpty() ? QString::fromUtf8(ideProductName()) : text);
}

void StudioDialog::saveGeometry()
{
    if (m_geometryValue)
        setPropertyRect(*m_geometryValue, geometry());
}

void StudioDialog::accept()
{
    saveGeometry();
    QDialog::accept();
}

void StudioDialog::reject()
{
    saveGeometry();
    QDialog::reject();
}
