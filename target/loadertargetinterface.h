#pragma once

#include "target/targetinterface.h"
#include "target/targetmemoryinterface.h"

#include <cstdint>
#include <memory>

class HDataLink;
struct LoaderInfo;

// A target reached through a loader program that already runs on it: every
// memory operation is one exchange of the loader command protocol over a
// data link, which a subclass makes. The interface is its own memory (little
// endian, erasable); there is no run control: a loader target can only be
// connected, read, written, compared (by CRC on the target) and erased.
//
// A failed handshake, and a failed loader disconnect, still close the link:
// the interface is then not connected and the port is free again; the
// loader's error passes on. Memory operations while not connected throw
// "not connected".
class LoaderTargetInterface : public TargetInterface, public TargetMemoryInterface
{
public:
    static constexpr uint32_t Capabilities = 335;
    static constexpr int DefaultLinkTimeout = 5000;

    LoaderTargetInterface(const char *name, TargetInterfaceHelperFunctions *helperFunctions);
    ~LoaderTargetInterface() override;

    // ---- the loader's operations

    virtual void writeMemory(uint64_t address, uint32_t length, const unsigned char *data);
    virtual bool readMemory(uint64_t address, uint32_t length, unsigned char *buffer);
    virtual bool verifyMemory(uint64_t address, uint32_t length, const unsigned char *data);
    virtual void eraseMemory(uint64_t address, uint32_t length, uint64_t *erasedAddress, uint32_t *erasedLength);
    // A new link to the loader, not yet opened by the handshake.
    virtual std::unique_ptr<HDataLink> createDataLink() = 0;

    void loaderInfo(LoaderInfo &info);
    int linkTimeout() const { return m_linkTimeout; }
    // The link in use; null when not connected.
    HDataLink *link() const { return m_link.get(); }

    // ---- TargetInterface

    void connect(const QString &connection, bool option) override;
    using TargetInterface::connect;
    void disconnect(bool option) override;
    bool isConnected() override;
    bool isStopped() override;
    TargetMemoryInterface *flashMemory() override;
    TargetMemoryInterface *memory() override;
    void reset(bool first, bool second) override;
    void go() override;
    void runControl1() override;
    void runControl2() override;
    void stop() override;
    void runControl3(bool option) override;
    bool eraseAllBeforeDownload() override;
    // The one blank check of the target and of its memory (the loader has
    // no command for it).
    bool blankCheck() override;

    // ---- TargetMemoryInterface

    void writeBlock(uint64_t address, uint32_t length, const unsigned char *data) override;
    bool readBlock(uint64_t address, uint32_t length, unsigned char *buffer) override;
    bool compareBlock(uint64_t address, uint32_t length, const unsigned char *data) override;
    void eraseRange(uint64_t address, uint32_t length, uint64_t *erasedAddress, uint32_t *erasedLength) override;
    // One loader command, without a progress group.
    void eraseAll() override;
    uint32_t maxWriteChunk() const override;
    uint32_t maxReadChunk() const override;
    uint32_t reservedChunkLimit2() const override;
    uint32_t maxFillChunk() const override;
    uint32_t maxEraseChunk() const override;
    uint32_t maxCompareChunk() const override;

private:
    HDataLink &connectedLink();

    std::unique_ptr<HDataLink> m_link;
    int m_linkTimeout = DefaultLinkTimeout;
};
