#pragma once

// The screen of a journey's X server as the system's Python reads it with
// PIL (xdisplay.h's `VirtualDisplay` owns one grabber).

#include <QByteArray>
#include <QDeadlineTimer>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QString>

#include <algorithm>

namespace journey {

// Screenshots of one display taken by one lasting process of the system's
// Python with PIL's ImageGrab: a new process per picture spent more time
// starting Python, loading PIL and writing and reading a PNG file than
// grabbing the screen. Each request (a line on its input) is answered with
// "<width> <height>\n" and the screen's RGB bytes, or "0 0\n" when the
// grab failed (the server stopped answering, say).
class ScreenGrabber
{
public:
    explicit ScreenGrabber(const QString &display) : m_display(display) {}
    ~ScreenGrabber() { stop(); }
    ScreenGrabber(const ScreenGrabber &) = delete;
    ScreenGrabber &operator=(const ScreenGrabber &) = delete;

    // The whole screen in RGB32; null when it could not be grabbed.
    QImage grab(int timeoutMs = 20000)
    {
        if (m_process.state() == QProcess::NotRunning && !start())
            return QImage();
        const QDeadlineTimer deadline(timeoutMs);
        QImage image;
        if (m_process.write("\n") == 1 && readScreen(deadline, image))
            return image;
        // A helper that failed to answer in time is not asked again: the
        // next picture starts a new one.
        stop();
        return QImage();
    }

private:
    bool start()
    {
        static const char script[] = "import sys\n"
                                     "from PIL import ImageGrab\n"
                                     "out = sys.stdout.buffer\n"
                                     "for _ in sys.stdin:\n"
                                     "    try:\n"
                                     "        image = ImageGrab.grab(xdisplay=sys.argv[1]).convert('RGB')\n"
                                     "        data = image.tobytes()\n"
                                     "        out.write(b'%d %d\\n' % image.size + data)\n"
                                     "    except Exception:\n"
                                     "        out.write(b'0 0\\n')\n"
                                     "    out.flush()\n";
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral("-c"), QString::fromLatin1(script), m_display});
        return m_process.waitForStarted(10000);
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(2000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Reads one answer: the header line, then width * height * 3 bytes.
    bool readScreen(const QDeadlineTimer &deadline, QImage &image)
    {
        while (!m_process.canReadLine()) {
            if (m_process.state() != QProcess::Running || !m_process.waitForReadyRead(remaining(deadline)))
                return false;
        }
        const QList<QByteArray> size = m_process.readLine().trimmed().split(' ');
        bool widthOk = false;
        bool heightOk = false;
        const int width = size.value(0).toInt(&widthOk);
        const int height = size.value(1).toInt(&heightOk);
        if (!widthOk || !heightOk || width < 0 || height < 0 || width > 16384 || height > 16384)
            return false;
        const qint64 bytes = qint64(width) * height * 3;
        QByteArray data;
        data.reserve(bytes);
        while (data.size() < bytes) {
            if (m_process.bytesAvailable() == 0
                && (m_process.state() != QProcess::Running || !m_process.waitForReadyRead(remaining(deadline))))
                return false;
            data += m_process.read(bytes - data.size());
        }
        // A grab that failed answers an empty screen: a null image, as a
        // picture that could not be taken was before.
        if (bytes > 0) {
            image = QImage(reinterpret_cast<const uchar *>(data.constData()), width, height, width * 3,
                           QImage::Format_RGB888)
                        .convertToFormat(QImage::Format_RGB32);
        }
        return true;
    }

    static int remaining(const QDeadlineTimer &deadline)
    {
        return int(std::max<qint64>(1, deadline.remainingTime()));
    }

    QString m_display;
    QProcess m_process;
};

} // namespace journey
