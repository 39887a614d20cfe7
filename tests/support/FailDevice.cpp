/*
 * Counts bytes against m_good in both directions, cutting a transfer short at the limit and
 * returning -1 beyond it. With 10 good bytes, a 16-byte write takes 10 and the next fails.
 */
#include "FailDevice.h"

#include <algorithm>
#include <cstring>

qint64 FailDevice::readData(char *out, qint64 max) {
    const qint64 at = pos();
    if (at >= m_good)
        return -1;
    const qint64 n = std::min({max, m_good - at, qint64(m_data.size()) - at});
    memcpy(out, m_data.constData() + at, size_t(n));
    return n;
}

qint64 FailDevice::writeData(const char *in, qint64 len) {
    const qint64 room = m_good - m_written.size();
    if (room <= 0)
        return -1;
    const qint64 n = std::min(len, room);
    if (m_inner && m_inner->write(in, n) != n)
        return -1;
    m_written.append(in, n);
    return n;
}
