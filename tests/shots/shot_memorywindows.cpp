// The Memory and frame-buffer windows for review, over a scripted debugger:
// Memory 1 with its tool bar (memory space, address, size and columns
// fields, the display buttons and the refresh button) and a dump of RAM in
// hexadecimal with its text column, one value changed by a second read
// (memorywindows-memory.png); Frame Buffer 1 showing an RGB565 test pattern
// enlarged with its pixel grid (memorywindows-framebuffer.png). Exits 1 when
// a probe fails.

#include "tests/shots/shotsheet.h"

#include "debugwindows/debugwindowhost.h"
#include "debugwindows/framebufferview.h"
#include "debugwindows/framebufferwindow.h"
#include "debugwindows/memorywindow.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/guihost.h"
#include "tests/debugwindows/memorytestdebugger.h"
#include "widgets/inputs/studiocombobox.h"
#include "widgets/inputs/studiolineedit.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>

namespace {

// The windows ask two global hosts for their surroundings: this one supplies the debugger and a
// connected state, the other the scheme colours. main() fills the scripted debugger with two
// blocks of bytes, installs both hosts and only then opens the windows. Each window lives in its
// own block and is gone before the hosts are cleared at the end. The windows are driven by setting
// their fields and calling their handlers directly, and checked through their views.
class ShotHost : public DebugWindowHost
{
public:
    // Not owned; main() points it at a local debugger before the host is installed.
    SymbolicDebuggerInterface *target = nullptr;
    SymbolicDebuggerInterface *debugger() const override { return target; }
    bool isTargetConnected() const override { return true; }
    int mainWindowState() const override { return 3; }
};

class ShotSchemeHost : public WindowOnlyGuiHost
{
public:
    // Answers for two entry names and returns an invalid QColor for the others.
    QColor schemeColor(const QString &entry) const override
    {
        if (entry == QLatin1String("Value Changed"))
            return QColor(200, 0, 0);
        if (entry == QLatin1String("Address"))
            return QColor(110, 110, 110);
        return QColor();
    }
};

QByteArray ramSample()
{
    QByteArray bytes("Blink: LED on PA5\0\x01\x02\x03\xff\xfe\x7f\x80 stack at 0x20001000, heap 4 KiB", 64);
    bytes.resize(0x400);
    // Fills the rest of the 1 KiB block with a repeatable pattern cut to eight bits: 64 * 13 = 832
    // gives 0x40.
    for (int i = 64; i < bytes.size(); ++i)
        bytes[i] = char(i * 13);
    return bytes;
}

// Eight colour bars of RGB565 words, 32 x 16 pixels.
QByteArray rgb565Bars()
{
    // Eight bars of four pixels fill the 32 columns, the bar number being x / 4. Magenta, 0xF81F,
    // is number 4 and covers x 16 to 19.
    const quint16 bars[] = {0xFFFF, 0xFFE0, 0x07FF, 0x07E0, 0xF81F, 0xF800, 0x001F, 0x0000};
    QByteArray bytes;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            const quint16 word = y < 12 ? bars[x / 4] : quint16((x * 2) << 11 | (x * 2) << 6 | (x * 2) >> 1);
            // Low byte first, as a little-endian target stores a word: 0xF81F becomes 0x1F 0xF8.
            // The whole picture takes 32 * 16 * 2 = 1024 bytes.
            bytes.append(char(word & 0xFF));
            bytes.append(char(word >> 8));
        }
    return bytes;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    setDebugWindowFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
    QTemporaryDir settingsDir;
    EnvironmentSettings settings(false, settingsDir.filePath(QStringLiteral("shared")),
                                 settingsDir.filePath(QStringLiteral("version")), QStringList{QStringLiteral("UTF-8")});
    ShotSchemeHost scheme;
    setGuiHost(&scheme);
    memorytest::MemoryDebugger debugger;
    debugger.spaces = QStringList{QStringLiteral("RAM"), QStringLiteral("Flash")};
    // The blocks start 0x10000 apart and are 0x400 bytes long, so they do not overlap.
    debugger.addBlock(QStringLiteral("RAM"), 0x20000000, ramSample());
    debugger.addBlock(QStringLiteral("RAM"), 0x20010000, rgb565Bars());
    ShotHost host;
    host.target = &debugger;
    setDebugWindowHost(&host);
    bool ok = true;

    {
        MemoryWindow window(QStringLiteral("Memory 1"), QIcon(), "Memory1Window", nullptr, "Memory1Window");
        window.resize(960, 280);
        window.show();
        window.start(nullptr, QStringLiteral("Debug"));
        // The first read, which supplies the values the later one is compared with. The text after
        // the colon names the memory space.
        window.update(QStringLiteral("0x20000000:RAM"), QStringLiteral("160"));
        window.columnsField()->setText(QStringLiteral("16"));
        // setText() does not count as editing by the user, so the handler is called by hand.
        window.columnsUpdated();
        // Offset 0x13 holds 0x02 in the sample. Changing it in the debugger's block and evaluating
        // again makes this one entry differ between the two reads.
        debugger.blockAt(QStringLiteral("RAM"), 0x20000000)->bytes[0x13] = char(0x42);
        window.evaluate();
        QApplication::processEvents();
        if (window.view()->count() != 160 || window.memorySpaceBar()->isHidden()) {
            std::fprintf(stderr, "probe failed: the memory window shows %u entries\n", window.view()->count());
            ok = false;
        }
        ok = window.grab().toImage().save(output + QStringLiteral("/memorywindows-memory.png")) && ok;
    }
    {
        FrameBufferWindow window(QStringLiteral("Frame Buffer 1"), QIcon(), "FrameBuffer1Window", nullptr,
                                 "FrameBuffer1Window");
        window.resize(820, 300);
        window.show();
        window.start(nullptr, QStringLiteral("Debug"));
        window.addressField()->setText(QStringLiteral("0x20010000"));
        window.widthField()->setText(QStringLiteral("32"));
        window.heightField()->setText(QStringLiteral("16"));
        window.formatBox()->setCurrentIndex(2);
        // Called after the address, width, height and format are all in place, so the handler
        // finds the complete description of the picture.
        window.formatChanged(2);
        // The grid is meant for an enlarged picture, so zooming comes before it is switched on;
        // gridDrawn() below tells whether it was really painted.
        for (int i = 0; i < 20; ++i)
            window.zoomIn();
        window.action(QStringLiteral("Show Grid"))->setChecked(true);
        QApplication::processEvents();
        // The pixmap is checked in picture pixels, whatever the zoom: x 18 lies in bar 18 / 4 = 4,
        // whose full red and blue and zero green expand to (255, 0, 255).
        if (!window.view()->gridDrawn() || window.view()->pixmap().toImage().pixel(18, 0) != qRgb(255, 0, 255)) {
            std::fprintf(stderr, "probe failed: no grid or the magenta bar is missing\n");
            ok = false;
        }
        ok = window.grab().toImage().save(output + QStringLiteral("/memorywindows-framebuffer.png")) && ok;
    }
    // Both hosts are locals of main(), so the global pointers are cleared before they are
    // destroyed.
    setDebugWindowHost(nullptr);
    setGuiHost(nullptr);
    return ok ? 0 : 1;
}
