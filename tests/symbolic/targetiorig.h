#pragma once

// A target I/O server with fake memory, terminal and window, and host files
// confined to a scratch directory. Requests are laid out the same way every
// time: the parameter word at A = 0x100, an argument list at 0x200, target
// strings from 0x1000, a buffer at B = 0x3000 and an argument block for the
// argument-pointer forms at V = 0x2800.
//
// Items of an argument list, separated by blanks:
//   "text"   a pointer to the text in data memory (it ends at a '"' that
//            ends the items or comes before a blank)
//   c"text"  a pointer to the text in code memory
//   #n       the number n as a word (n may be negative or 0x...)
//   N        a null word
//   B        the buffer's address; B:text also puts the text there
//   V        the argument block's address
//   H        the handle of the open fixture file
//   f:x      x as a 4-byte float;  d:x  x as an 8-byte double;  L:n  n in 8 bytes
//   l:n      n as a 4-byte long (the low half of a word where words have 8 bytes)

#include "targetiofakes.h"

#include "debugger/symbolic/hostfileaccess.h"
#include "debugger/symbolic/targetioserver.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <memory>

struct TargetIORig
{
    static constexpr uint64_t A = 0x100;
    static constexpr uint64_t List = 0x200;
    static constexpr uint64_t B = 0x3000;
    static constexpr uint64_t V = 0x2800;

    TargetIORig(int wordSize = 4, bool bigEndian = false)
        : data(wordSize, bigEndian), code(wordSize, bigEndian)
    {
        auto confined = std::make_unique<ConfinedHostFileAccess>(scratch.path());
        host = confined.get();
        server = std::make_unique<TargetIOServer>(window, terminal, std::move(confined));
        server->resetTargetIO({QStringLiteral("a"), QStringLiteral("bc")});
    }

    QTemporaryDir scratch;
    ArrayTargetMemory data;
    ArrayTargetMemory code;
    ScriptedTerminal terminal;
    RecordingWindow window;
    ConfinedHostFileAccess *host = nullptr;
    std::unique_ptr<TargetIOServer> server;
    uint64_t nextString = 0x1000;
    uint64_t nextCodeString = 0x1000;
    int64_t fixtureHandle = 3;

    int w() const { return data.wordSize(); }
    QString scratchFile(const QString &name) const { return scratch.filePath(name); }
    void writeScratchFile(const QString &name, const QByteArray &content) const
    {
        QFile file(scratchFile(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
    }
    QByteArray scratchFileContent(const QString &name) const
    {
        QFile file(scratchFile(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    uint64_t putString(const QByteArray &text, bool inCode = false)
    {
        uint64_t &next = inCode ? nextCodeString : nextString;
        const uint64_t address = next;
        (inCode ? code : data).putText(address, text);
        next += (uint64_t(text.size()) + 8) & ~uint64_t(3);
        return address;
    }

    // Lays the items out from `address`; the address after them.
    static QList<QByteArray> itemsOf(const QByteArray &items)
    {
        QList<QByteArray> result;
        qsizetype i = 0;
        while (i < items.size()) {
            if (items[i] == ' ') {
                ++i;
                continue;
            }
            const bool quoted = items[i] == '"' || items.mid(i, 2) == "c\"";
            qsizetype end = items.indexOf(' ', i);
            if (quoted) {
                end = items.indexOf("\" ", items.indexOf('"', i) + 1);
                end = end < 0 ? items.size() : end + 1;
            }
            if (end < 0)
                end = items.size();
            result << items.mid(i, end - i);
            i = end;
        }
        return result;
    }

    uint64_t layOut(uint64_t address, const QByteArray &items)
    {
        for (const QByteArray &item : itemsOf(items)) {
            if (item.isEmpty())
                continue;
            if (item.startsWith('"') || item.startsWith("c\"")) {
                const bool inCode = item.startsWith('c');
                data.putWord(address, putString(item.mid(inCode ? 2 : 1).chopped(1), inCode));
            } else if (item.startsWith('#')) {
                data.putWord(address, uint64_t(item.mid(1).toLongLong(nullptr, 0)));
            } else if (item == "N") {
                data.putWord(address, 0);
            } else if (item.startsWith('B')) {
                data.putWord(address, B);
                if (item.startsWith("B:"))
                    data.putText(B, item.mid(2));
            } else if (item == "V") {
                data.putWord(address, V);
            } else if (item == "H") {
                data.putWord(address, uint64_t(fixtureHandle));
            } else if (item.startsWith("l:")) {
                const uint64_t v = uint64_t(item.mid(2).toLongLong(nullptr, 0));
                if (w() == 8) {
                    data.putWord(address, v & 0xFFFFFFFFu);
                    address += 8;
                } else {
                    data.put(address, 4, v);
                    address += 4;
                }
                continue;
            } else if (item.startsWith("f:")) {
                const float f = item.mid(2).toFloat();
                uint32_t bits;
                std::memcpy(&bits, &f, 4);
                data.put(address, 4, bits);
                address += 4;
                continue;
            } else if (item.startsWith("d:") || item.startsWith("L:")) {
                uint64_t bits;
                if (item.startsWith("d:")) {
                    const double d = item.mid(2).toDouble();
                    std::memcpy(&bits, &d, 8);
                } else {
                    bits = uint64_t(item.mid(2).toLongLong(nullptr, 0));
                }
                data.put(address, 8, bits);
                address += 8;
                continue;
            }
            address += uint64_t(w());
        }
        return address;
    }

    // A request whose parameter is the item itself ("P" rows) or the address
    // of the list of items.
    void request(int requestCode, const QByteArray &items, bool parameterOnly, bool align8 = false)
    {
        prepare(items, parameterOnly);
        send(requestCode, align8);
    }
    void prepare(const QByteArray &items, bool parameterOnly)
    {
        if (parameterOnly) {
            layOut(A, items);
        } else {
            layOut(List, items);
            data.putWord(A, List);
        }
    }
    void send(int requestCode, bool align8 = false)
    {
        server->debugIORequest(&data, &code, requestCode, uint32_t(A), align8);
    }

    int64_t signedWordAt(uint64_t address) const
    {
        const uint64_t word = data.getWord(address);
        switch (w()) {
        case 2: return int16_t(word);
        case 4: return int32_t(word);
        default: return int64_t(word);
        }
    }
    int64_t result() const { return signedWordAt(A); }

    // Opens `name` (created with the content) for reading and writing as
    // the fixture handle, then forgets the calls and the memory log.
    void openFixture(const QByteArray &name = "f.txt", const QByteArray &content = "hello\nworld\n")
    {
        writeScratchFile(QString::fromLatin1(name), content);
        request(6, "\"" + name + "\" \"r+\"", false);
        fixtureHandle = result();
        window.calls.clear();
        data.log.clear();
    }
};
