#pragma once

// A pseudo-terminal pair on which a fake loader (a FakePeer on the master
// side) answers the loader command protocol, and the request framing it
// needs.

#include "fakepeer.h"

#include <QByteArray>

#include <cstdint>
#include <string>

#include <pty.h>
#include <unistd.h>

// The loader's requests: a 5-byte header, then 8 bytes of address and
// length (commands 3, 4, 5, 7; command 3 then its data) or 16 bytes of
// arguments (command 9).
inline int loaderRequestRest(const QByteArray &request)
{
    const int command = static_cast<std::uint8_t>(request[0]);
    if (request.size() == 5) {
        switch (command) {
        case 1: case 2: case 6: case 8: return 0;
        case 3: case 4: case 5: case 7: return 8;
        case 9: return 16;
        default: return -1;
        }
    }
    if (command == 3 && request.size() == 13)
        return static_cast<int>(little32(request, 9));
    return 0;
}

// A pseudo-terminal pair: the link opens the slave by name, the fake
// loader answers on the master.
struct Pty
{
    int master = -1;
    int slave = -1;
    std::string slaveName;

    Pty()
    {
        char name[128] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) == 0)
            slaveName = name;
    }
    ~Pty()
    {
        if (master >= 0)
            ::close(master);
        if (slave >= 0)
            ::close(slave);
    }
};
