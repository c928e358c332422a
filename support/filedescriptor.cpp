#include "support/filedescriptor.h"

#include <cerrno>
#include <unistd.h>

void FileDescriptor::reset(int descriptor)
{
    if (m_descriptor >= 0 && m_descriptor != descriptor) {
        // A close after a failed call must not hide that call's error.
        const int saved = errno;
        ::close(m_descriptor);
        errno = saved;
    }
    m_descriptor = descriptor;
}
