#include "mainwindow/product/targetmemoryupload.h"

#include "debugger/expressions/simpleexpressionparser.h"
#include "mainwindow/product/lumoraloadoperations.h"
#include "support/cancellation.h"
#include "support/hexception.h"
#include "target/loadfilewriters.h"
#include "target/targetinterface.h"
#include "target/targetinterfacehelperfunctions.h"
#include "target/targetmemoryinterface.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <memory>
#include <vector>

namespace {

constexpr std::uint64_t uploadAddressSpace = std::uint64_t(1) << 32;

std::unique_ptr<CodeBuffer> makeUploadWriter(int format, const QString &path)
{
    switch (format) {
    case 0:
        return std::make_unique<BinaryBuffer>(path);
    case 1:
        return std::make_unique<IntelHexBuffer>(path);
    case 2:
        return std::make_unique<HexBuffer>(path);
    case 3:
        return std::make_unique<TIHexBuffer>(path);
    case 4:
        return std::make_unique<SRecordBuffer>(path);
    default:
        throw HException("invalid file type");
    }
}

// The value of a C integer expression below `limit`; otherwise `error`.
std::uint64_t uploadValue(const QString &text, std::uint64_t limit, const char *error)
{
    bool ok = false;
    const quint64 value = SimpleExpressionParser::instance().evaluateInteger(text, &ok);
    if (!ok || value > limit)
        throw HException(error);
    return value;
}

// A session of the upload: region and load session on the way in, the group
// and the region released on every way out.
class UploadSession
{
public:
    UploadSession(TargetInterface *target, const QString &region) : m_target(target)
    {
        m_target->reset(true, true);
        m_target->selectMemory(region);
        m_target->beginTargetAccess();
    }
    ~UploadSession()
    {
        if (m_open) {
            try {
                m_target->endTargetAccess();
            } catch (...) {
            }
        }
        m_target->selectMemory(QString());
        if (TargetInterfaceHelperFunctions *helper = m_target->helperFunctions(); helper && m_grouped)
            helper->endGroup(QString());
    }
    UploadSession(const UploadSession &) = delete;
    UploadSession &operator=(const UploadSession &) = delete;

    void beginGroup()
    {
        if (TargetInterfaceHelperFunctions *helper = m_target->helperFunctions()) {
            helper->beginGroup(QStringLiteral("Uploading"), 0, false, true);
            m_grouped = true;
        }
    }
    void end()
    {
        m_open = false;
        m_target->endTargetAccess();
    }

private:
    TargetInterface *m_target;
    bool m_open = true;
    bool m_grouped = false;
};

bool uploadStopRequested(TargetInterface *target, Cancellation &token)
{
    TargetInterfaceHelperFunctions *helper = target->helperFunctions();
    if (helper)
        helper->processEvents();
    return !token.poll() || (helper && helper->isCancelled());
}

} // namespace

std::uint64_t uploadTargetMemory(TargetInterface *target, const TargetMemoryUploadRequest &request,
                                 Cancellation &token)
{
    if (!target || !target->isConnected())
        throw HException("No target connected");
    const QFileInfo info(request.path);
    // A directory at the path can never be replaced by the file.
    if (info.exists() && (info.isDir() || !info.isWritable()))
        throw HException(info.fileName() + QStringLiteral(" read-only"));
    const std::uint64_t address = uploadValue(request.addressText, uploadAddressSpace - 1, "invalid start address");
    const std::uint64_t size = uploadValue(request.sizeText, uploadAddressSpace, "invalid length");
    if (address + size > uploadAddressSpace)
        throw HException("invalid length");
    TargetMemoryInterface &memory = requireTargetMemory(target);
    std::unique_ptr<CodeBuffer> writer = makeUploadWriter(request.format, request.path);
    UploadSession session(target, request.region);
    session.beginGroup();
    if (request.format != 0)
        writer->setAddress(std::uint32_t(address));
    std::vector<unsigned char> chunk(uploadChunkSize);
    for (std::uint64_t done = 0; done < size;) {
        if (uploadStopRequested(target, token))
            throw HException("Upload cancelled");
        const auto length = std::uint32_t(std::min<std::uint64_t>(uploadChunkSize, size - done));
        if (!memory.readBlock(address + done, length, chunk.data()))
            throw HException(QStringLiteral("cannot read target memory at 0x%1").arg(address + done, 8, 16, QLatin1Char('0')));
        for (std::uint32_t i = 0; i < length; ++i)
            writer->putByte(chunk[i]);
        done += length;
    }
    writer->finish(std::uint32_t(address));
    if (TargetInterfaceHelperFunctions *helper = target->helperFunctions())
        helper->message(QStringLiteral("Uploaded %1 bytes to %2").arg(size).arg(request.path), 0);
    session.end();
    return size;
}
