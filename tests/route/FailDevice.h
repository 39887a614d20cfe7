#pragma once
// A device that works for its first `goodBytes` bytes and then fails: reads
// return -1, writes take nothing. It reports its whole size, as a file does.

#include <QIODevice>

class FailDevice : public QIODevice {
public:
    FailDevice(QByteArray data, qint64 goodBytes) : m_data(std::move(data)), m_good(goodBytes) {}

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_data.size(); }
    const QByteArray &written() const { return m_written; }

protected:
    qint64 readData(char *out, qint64 max) override {
        const qint64 at = pos();
        if (at >= m_good)
            return -1;
        const qint64 n = std::min({max, m_good - at, qint64(m_data.size()) - at});
        memcpy(out, m_data.constData() + at, size_t(n));
        return n;
    }
    qint64 writeData(const char *in, qint64 len) override {
        const qint64 room = m_good - m_written.size();
        if (room <= 0)
            return -1;
        const qint64 n = std::min(len, room);
        m_written.append(in, n);
        return n;
    }

private:
    QByteArray m_data;
    qint64 m_good;
    QByteArray m_written;
};
