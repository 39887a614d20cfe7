#pragma once
// A device that works for its first `goodBytes` bytes and then fails: reads
// return -1, writes take what room is left and then nothing. It reports its
// whole size, as a file does.

#include <QIODevice>

class FailDevice : public QIODevice {
public:
    // Reads `data`; what is written is kept (written()). Open it yourself.
    FailDevice(QByteArray data, qint64 goodBytes) : m_data(std::move(data)), m_good(goodBytes) {}
    // Opened for writing in front of `inner`, which takes what is written.
    FailDevice(QIODevice &inner, qint64 goodBytes) : m_inner(&inner), m_good(goodBytes) {
        open(QIODevice::WriteOnly);
    }

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_data.size(); }
    const QByteArray &written() const { return m_written; }

protected:
    qint64 readData(char *out, qint64 max) override;
    qint64 writeData(const char *in, qint64 len) override;

private:
    QIODevice *m_inner = nullptr;
    QByteArray m_data;
    qint64 m_good;
    QByteArray m_written;
};
