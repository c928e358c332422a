#include "debugwindows/framebufferwindow.h"

#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/parserexception.h"
#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "debugwindows/debugwindowhost.h"
#include "debugwindows/framebufferview.h"
#include "debugwindows/memorywindowcommon.h"
#include "debugwindows/memorywindowview.h"
#include "debugwindows/model/memorywindowmodel.h"
#include "icons/iconregistry.h"
#include "framework/docking/widgetstrip.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/atomicfile.h"
#include "support/hexception.h"
#include "widgets/dialogs/studiomessagebox.h"
#include "widgets/inputs/studiocombobox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/menus/studiopopupmenu.h"
#include "widgets/menus/studiotoolbutton.h"

#include <QBoxLayout>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QImageWriter>
#include <QLabel>
#include <QPixmap>
#include <QToolTip>

namespace {

FrameBufferWindow::SaveQuestion &frameSaveQuestion()
{
    static FrameBufferWindow::SaveQuestion question = [](QWidget *parent, const QString &folder,
                                                          const QString &filters, QString *chosen) {
        return QFileDialog::getSaveFileName(parent, QStringLiteral("Save As"), folder, filters, chosen);
    };
    return question;
}

// Kept for the life of the program, as the save dialog remembers them.
QString &lastSaveFilter()
{
    static QString filter = QStringLiteral("PNG Image (*.png)");
    return filter;
}

QString &lastSaveFolder()
{
    static QString folder;
    return folder;
}

int settingInteger(const char *key, int absent)
{
    if (!environmentSettings)
        return absent;
    const EnvironmentPropertyValue *value = environmentSettings->setting(QLatin1String(key));
    if (!value)
        return absent;
    const int number = value->intValue();
    return number > 0 ? number : absent;
}

// The menu entries: action name, menu text, whether it is a toggle, slot.
struct MenuEntry
{
    const char *name;
    const char *text;
    bool toggle;
    const char *slot;
    const char *icon;
};

const MenuEntry frameMenuEntries[] = {
    {"Access Memory By Display Width", "Access Memory By Display &Width", true,
     SLOT(accessByDisplayWidthToggled(bool)), nullptr},
    {"Auto Evaluate", "Auto &Evaluate", true, nullptr, nullptr},
    {nullptr, nullptr, false, nullptr, nullptr},
    {"Keep Aspect Ratio", "Keep Aspect &Ratio", true, SLOT(keepAspectRatioToggled(bool)), nullptr},
    {"Zoom To Fit Window", "Zoom To &Fit Window", true, SLOT(zoomToFitToggled(bool)), nullptr},
    {"Show Grid", "Show &Grid", true, SLOT(showGridToggled(bool)), nullptr},
    {nullptr, nullptr, false, nullptr, nullptr},
    {"Reset Zoom", "Reset Zoom", false, SLOT(zoomReset()), nullptr},
    {"Zoom In", "Zoom In", false, SLOT(zoomIn()), "ZoomIn"},
    {"Zoom Out", "Zoom Out", false, SLOT(zoomOut()), "ZoomOut"},
    {nullptr, nullptr, false, nullptr, nullptr},
    {"Copy", "Copy", false, SLOT(copy()), "EditCopy"},
    {"Save As", "Save As", false, SLOT(saveAs()), nullptr},
    {nullptr, nullptr, false, nullptr, nullptr},
};

} // namespace

QImage::Format frameBufferImageFormat(FrameBufferPicture picture)
{
    switch (picture) {
    case FrameBufferPicture::ARGB32: return QImage::Format_ARGB32;
    case FrameBufferPicture::RGB32: return QImage::Format_RGB32;
    case FrameBufferPicture::RGB16: return QImage::Format_RGB16;
    case FrameBufferPicture::RGB666: return QImage::Format_RGB666;
    case FrameBufferPicture::RGB555: return QImage::Format_RGB555;
    case FrameBufferPicture::RGB888: return QImage::Format_RGB888;
    case FrameBufferPicture::RGB444: return QImage::Format_RGB444;
    case FrameBufferPicture::MonoLSB: return QImage::Format_MonoLSB;
    case FrameBufferPicture::Mono: return QImage::Format_Mono;
    case FrameBufferPicture::Invalid: break;
    }
    return QImage::Format_Invalid;
}

QImage frameBufferImage(const FrameBufferDecoder &decoder)
{
    const QImage::Format format = frameBufferImageFormat(decoder.picture());
    if (!decoder.pixels() || format == QImage::Format_Invalid)
        return QImage();
    QImage image(decoder.pixels(), decoder.width(), decoder.height(), qsizetype(decoder.stride()), format);
    if (format == QImage::Format_Mono || format == QImage::Format_MonoLSB)
        image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    return image;
}

FrameBufferWindow::FrameBufferWindow(const QString &title, const QIcon &icon, const char *windowName, QWidget *parent,
                                     const char *objectName, Qt::WindowFlags flags)
    : DefaultSitedDockWindow(title, icon, windowName, parent, objectName, flags, true)
{
    buildToolBar();
    m_scrollArea = new FrameBufferScrollArea(this);
    m_view = new FrameBufferView();
    m_scrollArea->setWidget(m_view);
    m_view->installEventFilter(this);
    boxLayout()->addWidget(m_scrollArea, 1);
    buildContextMenu();
    setFormat(0);
    connect(debugWindowHost(), &DebugWindowHost::invalidateMemoryWindows, this, &DisplayWindow::invalidate);
    connect(&m_refreshTimer, &QTimer::timeout, this, [this] { runWindowAction([this] { refreshTimeout(); }); });
    setRefreshPeriod(0);
}

FrameBufferWindow::~FrameBufferWindow()
{
    // The picture shares the decoder's bytes: it goes first.
    m_image = QImage();
}

void FrameBufferWindow::buildToolBar()
{
    WidgetStrip *strip = toolBar();
    QHBoxLayout *row = strip->rowLayout();
    const QFont font = debugWindowFont();
    const int w = QFontMetrics(font).horizontalAdvance(QLatin1Char(' '));
    auto label = [&](const char *text, QWidget *buddy = nullptr) {
        auto *widget = new QLabel(QLatin1String(text), strip);
        if (buddy)
            widget->setBuddy(buddy);
        row->addWidget(widget);
    };
    auto field = [&](const char *name) {
        auto *edit = new StudioLineEdit(QString(), strip, name);
        edit->setFont(font);
        return edit;
    };
    strip->addSpacing(4);
    // The windows are made before any debugger exists (the host may still
    // be under construction): the memory spaces come with switched, and the
    // box shows only while the debugger names some.
    const MemorySpaceBar spaces = makeMemorySpaceBar(strip);
    m_memorySpaceBar = spaces.bar;
    m_memorySpaceBox = spaces.box;
    row->addWidget(m_memorySpaceBar);
    connect(m_memorySpaceBox, qOverload<int>(&QComboBox::activated), this, &FrameBufferWindow::addressSpaceChanged);
    m_addressField = field("memory-address-line-edit:flat");
    m_addressField->setMinimumWidth(11 * w);
    label("Address: ", m_addressField);
    row->addWidget(m_addressField);
    connect(m_addressField, &QLineEdit::returnPressed, this, [this] { runWindowAction([this] { evaluate(); }); });
    strip->addSpacing(5);

    m_widthField = field("frame-buffer-width-line-edit:flat");
    m_widthField->setFixedWidth(11 * w);
    label("Width: ");
    row->addWidget(m_widthField);
    connect(m_widthField, &QLineEdit::returnPressed, this, &FrameBufferWindow::widthChanged);
    strip->addSpacing(2);

    m_heightField = field("frame-buffer-height-line-edit:flat");
    m_heightField->setFixedWidth(11 * w);
    label("Height: ");
    strip->addSpacing(2);
    row->addWidget(m_heightField);
    connect(m_heightField, &QLineEdit::returnPressed, this, &FrameBufferWindow::heightChanged);
    strip->addSpacing(5);

    label("Format: ");
    m_formatBox = new StudioComboBox(strip, "frame-buffer-format-combobox:flat");
    for (const FrameBufferFormat &format : FrameBufferDecoder::formats())
        m_formatBox->addItem(QLatin1String(format.name));
    m_formatBox->setFocusPolicy(Qt::NoFocus);
    row->addWidget(m_formatBox);
    connect(m_formatBox, qOverload<int>(&QComboBox::activated), this, &FrameBufferWindow::formatChanged);
    strip->addSpacing(5);

    auto button = [&](const char *icon, const QString &tip, const char *name) {
        auto *tool = new StudioToolButton(strip, name);
        tool->setAutoRaise(true);
        tool->setIcon(debugWindowIcon(icon));
        tool->setToolTip(tip);
        row->addWidget(tool);
        return tool;
    };
    m_zoomInButton = button("ZoomIn", QStringLiteral("Zoom In"), "frame-buffer-zoom-in");
    connect(m_zoomInButton, &QToolButton::pressed, this, &FrameBufferWindow::zoomIn);
    m_zoomOutButton = button("ZoomOut", QStringLiteral("Zoom Out"), "frame-buffer-zoom-out");
    connect(m_zoomOutButton, &QToolButton::pressed, this, &FrameBufferWindow::zoomOut);
    m_refreshButton = button("Refresh", QStringLiteral("Refresh"), "frame-buffer-refresh");
    connect(m_refreshButton, &QToolButton::pressed, this, [this] { runWindowAction([this] { evaluate(); }); });
    strip->addSpacing(5);
    row->addStretch(1);
}

void FrameBufferWindow::buildContextMenu()
{
    m_contextMenu = new StudioPopupMenu(this, "frame-buffer-popup");
    for (const MenuEntry &entry : frameMenuEntries) {
        if (!entry.name) {
            m_contextMenu->addSeparator();
            continue;
        }
        auto *action = new QAction(QLatin1String(entry.text), this);
        action->setObjectName(QLatin1String(entry.name));
        if (entry.icon)
            action->setIcon(debugWindowIcon(entry.icon));
        action->setCheckable(entry.toggle);
        if (entry.slot)
            connect(action, entry.toggle ? SIGNAL(toggled(bool)) : SIGNAL(triggered()), this, entry.slot);
        m_contextMenu->addAction(action);
    }
    m_refreshMenu = new StudioPopupMenu(m_contextMenu);
    m_refreshMenu->setTitle(QStringLiteral("Auto &Refresh"));
    fillRefreshMenu(m_refreshMenu);
    connect(m_refreshMenu, &QMenu::triggered, this, [this](QAction *entry) { setRefreshPeriod(entry->data().toInt()); });
    m_contextMenu->addMenu(m_refreshMenu);
}

QAction *FrameBufferWindow::action(const QString &name) const
{
    for (QAction *entry : m_contextMenu->actions())
        if (entry->objectName() == name)
            return entry;
    return nullptr;
}

QString FrameBufferWindow::defaultDockSite(const QString &, const QString &) { return QStringLiteral("DockBottom"); }

// --- Fields and settings

QString FrameBufferWindow::addressText() const { return m_addressField->text(); }

void FrameBufferWindow::setAddress(uint64_t address)
{
    m_addressField->setText(QStringLiteral("0x") + QString::number(uint32_t(address), 16));
}

QString FrameBufferWindow::memorySpace() const
{
    return m_memorySpaceBox->count() ? m_memorySpaceBox->currentText() : QString();
}

void FrameBufferWindow::selectMemorySpace(const QString &text)
{
    if (const int index = m_memorySpaceBox->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive); index >= 0)
        m_memorySpaceBox->setCurrentIndex(index);
}

void FrameBufferWindow::setImageWidth(int width)
{
    if (width == m_imageWidth)
        return;
    m_imageWidth = width;
    m_widthField->setText(QString::number(width));
}

void FrameBufferWindow::setImageHeight(int height)
{
    if (height == m_imageHeight)
        return;
    m_imageHeight = height;
    m_heightField->setText(QString::number(height));
}

void FrameBufferWindow::setFormat(int index) { m_formatIndex = index; }

void FrameBufferWindow::addressSpaceChanged(int) { runWindowAction([this] { evaluate(); }); }
void FrameBufferWindow::widthChanged() { runWindowAction([this] { evaluate(); }); }
void FrameBufferWindow::heightChanged() { runWindowAction([this] { evaluate(); }); }

void FrameBufferWindow::formatChanged(int index)
{
    setFormat(index);
    runWindowAction([this] { evaluate(); });
}

void FrameBufferWindow::zoomReset()
{
    m_view->beginUpdate(FrameBufferView::SizeChange);
    if (QAction *fit = action(QStringLiteral("Zoom To Fit Window")))
        fit->setChecked(false);
    m_view->resetScale();
    m_view->endUpdate();
}

void FrameBufferWindow::zoomIn() { m_view->zoomIn(1); }
void FrameBufferWindow::zoomOut() { m_view->zoomOut(1); }
void FrameBufferWindow::accessByDisplayWidthToggled(bool) { runWindowAction([this] { evaluate(); }); }
void FrameBufferWindow::keepAspectRatioToggled(bool on) { m_view->setKeepAspectRatio(on); }
void FrameBufferWindow::showGridToggled(bool on) { m_view->setShowGrid(on); }

void FrameBufferWindow::zoomToFitToggled(bool on)
{
    m_view->setZoomToFit(on);
    m_zoomInButton->setEnabled(!on);
    m_zoomOutButton->setEnabled(!on);
}

void FrameBufferWindow::setRefreshPeriod(int period)
{
    if (QAction *old = refreshMenuEntry(m_refreshMenu, m_refreshPeriod))
        old->setChecked(false);
    m_refreshPeriod = period;
    if (QAction *entry = refreshMenuEntry(m_refreshMenu, period))
        entry->setChecked(true);
    if (period == 0) {
        m_refreshTimer.stop();
    } else {
        m_refreshTimer.start(period);
    }
    const bool automatic = period > 0;
    m_refreshButton->setToolTip(automatic ? refreshPeriodText(period) : QStringLiteral("Refresh"));
    m_refreshButton->setIcon(debugWindowIcon(automatic ? "AutoRefresh" : "Refresh"));
}

void FrameBufferWindow::refreshTimeout()
{
    if (debugWindowHost()->isTargetConnected())
        updateDisplay();
}

// --- Evaluating and reading

void FrameBufferWindow::showMessage(const QString &text)
{
    m_view->setMessage(text);
}

int FrameBufferWindow::evaluateSize(StudioLineEdit *field, const char *emptyText, const char *invalidText,
                                    const char *maximumText, const char *maximumKey)
{
    if (field->text().isEmpty()) {
        showMessage(QLatin1String(emptyText));
        return -1;
    }
    bool ok = false;
    const int value = field->text().toInt(&ok, 10);
    if (!ok || value <= 0) {
        showMessage(QLatin1String(invalidText));
        return -1;
    }
    if (value > settingInteger(maximumKey, 100000)) {
        showMessage(QLatin1String(maximumText));
        return -1;
    }
    return value;
}

void FrameBufferWindow::evaluate()
{
    m_evaluatePending = false;
    DebugWindowHost *host = debugWindowHost();
    if (!host->isTargetConnected()) {
        reset();
        return;
    }
    if (m_addressField->text().isEmpty()) {
        showMessage(QStringLiteral("No address specified"));
        return;
    }
    SymbolicDebuggerInterface *debugger = host->debugger();
    DebugValue value;
    bool evaluated = false;
    try {
        evaluated = debugger && debugger->evaluate(host->currentDebugContext(), m_addressField->text(), value);
    } catch (const ParserException &) {
        evaluated = false;
    }
    if (!evaluated) {
        showMessage(QStringLiteral("Invalid address expression"));
        return;
    }
    m_imageWidth = evaluateSize(m_widthField, "No width specified", "Invalid width", "Maximum width exceeded",
                                "Environment/Frame Buffer Window/Maximum Width");
    if (m_imageWidth < 0)
        return;
    m_imageHeight = evaluateSize(m_heightField, "No height specified", "Invalid height", "Maximum height exceeded",
                                 "Environment/Frame Buffer Window/Maximum Height");
    if (m_imageHeight < 0)
        return;
    const uint64_t address = uint32_t(value.rawBits());
    if (!checkAddress(address))
        return;
    m_frameAddress = address;
    // The picture shares the buffers that a new size may move.
    m_image = QImage();
    switch (m_decoder.setUp(m_imageWidth, m_imageHeight, m_formatIndex)) {
    case FrameBufferDecoder::Setup::Ready:
        break;
    case FrameBufferDecoder::Setup::TooLarge:
        m_decoder.release();
        showMessage(QStringLiteral("Frame too large"));
        return;
    case FrameBufferDecoder::Setup::InvalidFormat:
        m_decoder.release();
        showMessage(QStringLiteral("Can't read memory"));
        return;
    }
    readImage();
}

bool FrameBufferWindow::checkAddress(uint64_t address)
{
    SymbolicDebuggerInterface *debugger = debugWindowHost()->debugger();
    if (debugger && debugger->accessibleBytes(memorySpace(), address) != 0)
        return true;
    reportInvalidAddress(this, windowTitle(), address);
    return false;
}

void FrameBufferWindow::readImage()
{
    DebugWindowHost *host = debugWindowHost();
    if (!host->isTargetConnected()) {
        showMessage(QStringLiteral("No target connection"));
        return;
    }
    if (!m_decoder.isSetUp())
        return;
    SymbolicDebuggerInterface *debugger = host->debugger();
    if (!debugger || debugger->accessibleBytes(memorySpace(), m_frameAddress) == 0) {
        reset();
        showMessage(QStringLiteral("Can't read memory"));
        return;
    }
    m_image = QImage();
    m_receivedCount = 0;
    try {
        debugger->dumpMemory(memorySpace(), m_frameAddress, quint32(m_decoder.rawSize()), 1,
                             action(QStringLiteral("Access Memory By Display Width"))->isChecked(), this);
    } catch (const MemoryAccessException &) {
        showMessage(QStringLiteral("Can't read memory"));
        return;
    }
    if (m_receivedCount != m_decoder.rawSize()) {
        showMessage(QStringLiteral("Can't read memory"));
        return;
    }
    m_decoder.decode();
    m_image = frameBufferImage(m_decoder);
    const QPixmap pixmap = m_image.isNull() ? QPixmap() : QPixmap::fromImage(m_image);
    if (pixmap.isNull()) {
        m_image = QImage();
        showMessage(QStringLiteral("Can't read memory"));
        return;
    }
    m_view->setPixmap(pixmap);
}

void FrameBufferWindow::dumpStart(quint64, int, int, quint32 &) {}

void FrameBufferWindow::dumpValue(quint64 address, quint64 value)
{
    const uint64_t offset = address - m_frameAddress;
    if (address < m_frameAddress || offset >= m_decoder.rawSize())
        return;
    m_decoder.raw()[offset] = uint8_t(value);
    ++m_receivedCount;
}

// --- Display-window operations

void FrameBufferWindow::updateDisplay()
{
    if (!debugWindowHost()->isTargetConnected()) {
        reset();
        return;
    }
    if (action(QStringLiteral("Auto Evaluate"))->isChecked() || m_evaluatePending)
        evaluate();
    else
        readImage();
}

void FrameBufferWindow::reset()
{
    m_image = QImage();
    showMessage(QStringLiteral("No target connection"));
}

QString FrameBufferWindow::toolTipAt(const QPoint &globalPosition, QRect *cell) const
{
    if (m_image.isNull() || m_view->pixmap().isNull() ||
        !environmentSettingOn(QStringLiteral("Environment/Frame Buffer Window/Display Tooltips")))
        return QString();
    const QPoint pixel = m_view->pixelAt(globalPosition, cell);
    if (!m_image.rect().contains(pixel))
        return QString();
    const QString colour = palette().color(QPalette::Disabled, QPalette::Text).name();
    QString lines;
    for (const FrameBufferTipLine &line : m_decoder.tipLines(m_frameAddress, pixel.x(), pixel.y(),
                                                            m_image.pixel(pixel), m_image.hasAlphaChannel()))
        lines += QStringLiteral("<tr><td align=\"right\" width=\"50%\"><b>%1:</b>&nbsp;</td><td width=\"50%\">"
                                "<font color=\"%3\">&nbsp;%2</font></td></tr>")
                     .arg(line.label, line.value, colour);
    return QStringLiteral("<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\">") + lines +
           QStringLiteral("</table>");
}

bool FrameBufferWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        QRect cell;
        const QString tip = toolTipAt(help->globalPos(), &cell);
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, m_view, cell);
        return true;
    }
    return DisplayWindow::eventFilter(watched, event);
}

void FrameBufferWindow::contextMenuEvent(QContextMenuEvent *event)
{
    m_contextMenu->removeShortcuts();
    m_contextMenu->exec(event->globalPos());
    event->accept();
}

// --- Clipboard and pictures

void FrameBufferWindow::copy()
{
    QGuiApplication::clipboard()->setPixmap(m_view->pixmap(), QClipboard::Clipboard);
}

void FrameBufferWindow::setSaveQuestion(SaveQuestion question) { frameSaveQuestion() = std::move(question); }

void FrameBufferWindow::saveAs()
{
    QString filter = lastSaveFilter();
    QString name = frameSaveQuestion()(this, lastSaveFolder(),
                                  QStringLiteral("BMP Image (*.bmp);;PNG Image (*.png);;XPM Image (*.xpm)"), &filter);
    if (name.isEmpty())
        return;
    lastSaveFilter() = filter;
    const QString extension = filter.left(3).toLower();
    if (QFileInfo(name).suffix() != extension)
        name += QLatin1Char('.') + extension;
    // Written completely beside the file and renamed over it.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, extension.toLatin1());
    QString error;
    if (writer.write(m_view->pixmap().toImage()) && writeFileAtomically(name, bytes, &error)) {
        lastSaveFolder() = QFileInfo(name).absolutePath();
        return;
    }
    StudioMessageBox::message(StudioMessageBox::Critical, this, QStringLiteral("Save As"),
                              QStringLiteral("Save As Failed"), QStringLiteral("Cannot save image to ") + name,
                              StudioMessageBox::Ok);
}

// --- States per debug project

void FrameBufferWindow::storeState()
{
    FrameBufferWindowState *state = m_states.current();
    if (!state)
        return;
    state->addressText = m_addressField->text();
    state->addressSpace = memorySpace();
    state->width = m_imageWidth;
    state->height = m_imageHeight;
    state->format = m_formatIndex;
    state->scaleFactor = m_view->scale();
    state->accessByDisplayWidth = action(QStringLiteral("Access Memory By Display Width"))->isChecked();
    state->autoEvaluate = action(QStringLiteral("Auto Evaluate"))->isChecked() ? 1 : 0;
    state->keepAspectRatio = m_view->keepAspectRatio();
    state->zoomToFitWindow = m_view->zoomToFit();
    state->showGrid = m_view->showGrid();
    state->refreshPeriod = m_refreshPeriod;
}

void FrameBufferWindow::applyState()
{
    const FrameBufferWindowState *state = m_states.current();
    if (!state)
        return;
    m_view->beginUpdate(FrameBufferView::SizeChange);
    m_addressField->setText(state->addressText);
    selectMemorySpace(state->addressSpace);
    setImageWidth(state->width);
    setImageHeight(state->height);
    setFormat(state->format);
    m_formatBox->setCurrentIndex(state->format);
    if (state->scaleFactor != m_view->scale() && !m_view->zoomToFit() && state->scaleFactor > 0)
        m_view->setScale(state->scaleFactor);
    action(QStringLiteral("Access Memory By Display Width"))->setChecked(state->accessByDisplayWidth);
    action(QStringLiteral("Auto Evaluate"))->setChecked(state->autoEvaluate != 0);
    action(QStringLiteral("Keep Aspect Ratio"))->setChecked(state->keepAspectRatio);
    action(QStringLiteral("Zoom To Fit Window"))->setChecked(state->zoomToFitWindow);
    action(QStringLiteral("Show Grid"))->setChecked(state->showGrid);
    setRefreshPeriod(state->refreshPeriod);
    m_view->endUpdate();
}

void FrameBufferWindow::start(ProjectElement *project, const QString &configuration)
{
    DisplayWindow::start(project, configuration);
    m_states.start(debugProjectNameOf(project, configuration));
    switched(project, configuration);
}

void FrameBufferWindow::switched(ProjectElement *project, const QString &configuration)
{
    storeState();
    using Switch = ProjectStateList<FrameBufferWindowState>::Switch;
    if (m_states.switched(debugProjectNameOf(project, configuration)) == Switch::Apply)
        applyState();
    SymbolicDebuggerInterface *debugger = debugWindowHost()->debugger();
    const QStringList spaces = debugger ? debugger->memorySpaces() : QStringList();
    const QString shown = m_memorySpaceBox->currentText();
    m_memorySpaceBox->clear();
    m_memorySpaceBox->addItems(spaces);
    selectMemorySpace(shown);
    if (const FrameBufferWindowState *state = m_states.current(); state && shown.isEmpty())
        selectMemorySpace(state->addressSpace);
    m_memorySpaceBar->setVisible(!spaces.isEmpty());
    m_evaluatePending = true;
}

// --- Session

void FrameBufferWindow::resetSessionState() { m_states.clear(); }

void FrameBufferWindow::saveSessionState(QDomDocument &document, QDomElement &element, const QString &)
{
    storeState();
    writeFrameBufferStates(document, element, m_states.states());
}

void FrameBufferWindow::restoreSessionState(QDomDocument &, QDomElement &element, const QString &)
{
    for (auto &state : readFrameBufferStates(element))
        m_states.append(std::move(state));
    if (m_states.isEmpty())
        return;
    m_states.setCurrent(m_states.states().front().get());
    applyState();
}
