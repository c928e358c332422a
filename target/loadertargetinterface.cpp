#include "target/loadertargetinterface.h"

#include "support/hexception.h"
#include "target/hdatalink.h"
#include "target/loaderprotocol.h"

namespace {

constexpr uint32_t transferChunk = 1024;
constexpr uint32_t eraseChunk = 10240;
constexpr uint32_t compareChunk = 65536;

// The loader's addresses are 32 bits wide: a range beyond them is refused
// rather than wrapped onto low memory.
uint32_t loaderAddress(uint64_t address, uint32_t length)
{
    if (address > 0xFFFFFFFFu || (length != 0 && address + length - 1 > 0xFFFFFFFFu))
        throw HException(QStringLiteral("address 0x%1 is beyond the loader's 32-bit range").arg(address, 0, 16));
    return uint32_t(address);
}

} // namespace

LoaderTargetInterface::LoaderTargetInterface(const char *name, TargetInterfaceHelperFunctions *helperFunctions)
    : TargetInterface(Capabilities, name, helperFunctions), TargetMemoryInterface(0, 0, true)
{
}

LoaderTargetInterface::~LoaderTargetInterface() = default;

HDataLink &LoaderTargetInterface::connectedLink()
{
    if (!m_link)
        throw HException("not connected");
    return *m_link;
}

void LoaderTargetInterface::writeMemory(uint64_t address, uint32_t length, const unsigned char *data)
{
    loaderWriteMemory(connectedLink(), loaderAddress(address, length), length, data);
}

bool LoaderTargetInterface::readMemory(uint64_t address, uint32_t length, unsigned char *buffer)
{
    loaderReadMemory(connectedLink(), loaderAddress(address, length), length, buffer);
    return true;
}

bool LoaderTargetInterface::verifyMemory(uint64_t address, uint32_t length, const unsigned char *data)
{
    return loaderVerify(connectedLink(), loaderAddress(address, length), length, data);
}

void LoaderTargetInterface::eraseMemory(uint64_t address, uint32_t length, uint64_t *erasedAddress,
                                        uint32_t *erasedLength)
{
    loaderErase(connectedLink(), loaderAddress(address, length), length);
    if (erasedAddress)
        *erasedAddress = address;
    if (erasedLength)
        *erasedLength = length;
}

void LoaderTargetInterface::loaderInfo(LoaderInfo &info)
{
    loaderGetInfo(connectedLink(), info);
}

void LoaderTargetInterface::connect(const QString &, bool)
{
    std::unique_ptr<HDataLink> link = createDataLink();
    link->setTimeout(m_linkTimeout);
    // Held here until the loader has answered: a failed handshake closes it.
    loaderConnect(*link, true);
    m_link = std::move(link);
}

void LoaderTargetInterface::disconnect(bool)
{
    if (!m_link)
        return;
    // The link goes whatever the loader answers.
    const std::unique_ptr<HDataLink> link = std::move(m_link);
    loaderDisconnect(*link);
}

bool LoaderTargetInterface::isConnected()
{
    return m_link != nullptr;
}

bool LoaderTargetInterface::isStopped()
{
    return false;
}

TargetMemoryInterface *LoaderTargetInterface::flashMemory()
{
    return this;
}

TargetMemoryInterface *LoaderTargetInterface::memory()
{
    return this;
}

void LoaderTargetInterface::reset(bool, bool) {}

void LoaderTargetInterface::go() {}

void LoaderTargetInterface::runControl1() {}

void LoaderTargetInterface::runControl2() {}

void LoaderTargetInterface::stop() {}

void LoaderTargetInterface::runControl3(bool) {}

bool LoaderTargetInterface::blankCheck()
{
    return TargetMemoryInterface::blankCheck();
}

bool LoaderTargetInterface::eraseAllBeforeDownload()
{
    return false;
}

void LoaderTargetInterface::writeBlock(uint64_t address, uint32_t length, const unsigned char *data)
{
    writeMemory(address, length, data);
}

bool LoaderTargetInterface::readBlock(uint64_t address, uint32_t length, unsigned char *buffer)
{
    return readMemory(address, length, buffer);
}

bool LoaderTargetInterface::compareBlock(uint64_t address, uint32_t length, const unsigned char *data)
{
    return verifyMemory(address, length, data);
}

void LoaderTargetInterface::eraseRange(uint64_t address, uint32_t length, uint64_t *erasedAddress,
                                       uint32_t *erasedLength)
{
    eraseMemory(address, length, erasedAddress, erasedLength);
}

void LoaderTargetInterface::eraseAll()
{
    loaderEraseAll(connectedLink());
}

uint32_t LoaderTargetInterface::maxWriteChunk() const
{
    return transferChunk;
}

uint32_t LoaderTargetInterface::maxReadChunk() const
{
    return transferChunk;
}

uint32_t LoaderTargetInterface::reservedChunkLimit2() const
{
    return transferChunk;
}

uint32_t LoaderTargetInterface::maxFillChunk() const
{
    return transferChunk;
}

uint32_t LoaderTargetInterface::maxEraseChunk() const
{
    return eraseChunk;
}

uint32_t LoaderTargetInterface::maxCompareChunk() const
{
    return compareChunk;
}
