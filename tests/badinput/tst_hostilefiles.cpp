// Hostile files at each reader, without the program around it: what is
// refused, what is read, and that nothing waits on a FIFO or grows with what a
// file claims.
#include "audio/AudioOutput.h"
#include "audio/Decoders.h"
#include "audio/JapaneseSpeechEngine.h"
#include "audio/Mixer.h"
#include "audio/Pronunciation.h"
#include "base/AppError.h"
#include "base/PictureFile.h"
#include "display/ChimeiStrip.h"
#include "display/GlyphDots.h"
#include "display/PanelPicture.h"
#include "preview/TicketPlugin.h"
#include "settings/SettingsCodec.h"
#include "settings/SettingsStore.h"
#include "sound/AnnouncementList.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Runs `read` on a FIFO nobody writes to. Should the reader block after all,
// a writer lets it go after 5 s, so the test fails instead of hanging.
template <typename F> auto onFifo(const QString &path, F read) {
    if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
        qFatal("mkfifo");
    std::atomic<bool> done{false};
    std::atomic<bool> released{false};
    std::thread unblock([&] {
        for (int i = 0; i < 50 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!done) {
            released = true;
            const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    });
    auto result = read();
    done = true;
    unblock.join();
    if (released)
        qWarning("the reader waited on the FIFO until a writer came");
    return std::make_pair(result, !released);
}

void write(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray wave(int channels, int rate, quint32 claimedDataBytes, const QByteArray &data) {
    QByteArray h("RIFF");
    auto u32 = [&h](quint32 v) { h.append(reinterpret_cast<const char *>(&v), 4); };
    auto u16 = [&h](quint16 v) { h.append(reinterpret_cast<const char *>(&v), 2); };
    u32(36 + claimedDataBytes);
    h += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(quint16(channels));
    u32(quint32(rate));
    u32(quint32(rate * channels * 2));
    u16(quint16(channels * 2));
    u16(16);
    h += "data";
    u32(claimedDataBytes);
    return h + data;
}

// Reads `path` with `read` again and again while another thread turns the
// name from a link to a regular file holding `bytes` into a link to a FIFO
// and back. False when a read waited on the FIFO: when the reads stop getting
// on for 2 s, a writer lets the waiting one go.
bool readsWhileAFifoIsSwappedIn(const QString &path, const QByteArray &bytes,
                                const std::function<void()> &read) {
    const QByteArray name = QFile::encodeName(path);
    const QByteArray real = name + ".real", fifo = name + ".fifo", next = name + ".next";
    write(QFile::decodeName(real), bytes);
    if (::mkfifo(fifo.constData(), 0600) != 0)
        qFatal("mkfifo");
    const auto pointAt = [&](const QByteArray &target) {
        ::unlink(next.constData());
        if (::symlink(target.constData(), next.constData()) != 0 ||
            ::rename(next.constData(), name.constData()) != 0)
            qFatal("cannot swap the link");
    };
    pointAt(real);
    std::atomic<bool> stop{false};
    std::atomic<bool> released{false};
    std::atomic<int> reads{0};
    std::thread swapper([&] {
        int seen = 0;
        auto lastProgress = std::chrono::steady_clock::now();
        while (!stop) {
            pointAt(fifo);
            pointAt(real);
            const auto now = std::chrono::steady_clock::now();
            if (reads != seen) {
                seen = reads;
                lastProgress = now;
            } else if (now - lastProgress > std::chrono::seconds(2)) {
                released = true;
                const int fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            }
        }
    });
    for (int i = 0; i < 3000 && !released; ++i) {
        read();
        ++reads;
    }
    stop = true;
    swapper.join();
    return !released;
}

QByteArray progressiveJpeg(const QImage &image) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    if (!writer.write(image))
        qFatal("cannot write a JPEG");
    return buffer.data();
}

QImage gradient(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            image.setPixel(i, j, qRgb(i * 255 / w, j * 255 / h, 128));
    return image;
}

quint32 crc32(const QByteArray &bytes) {
    quint32 c = 0xffffffffu;
    for (char ch : bytes) {
        c ^= uchar(ch);
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
    }
    return ~c;
}

QByteArray pngChunk(const QByteArray &type, const QByteArray &data) {
    QByteArray out;
    auto be32 = [&out](quint32 v) {
        for (int s = 24; s >= 0; s -= 8)
            out.append(char(v >> s));
    };
    be32(quint32(data.size()));
    out += type + data;
    const quint32 crc = crc32(type + data);
    be32(crc);
    return out;
}

bool resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

qint64 statusKb(const char *field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

} // namespace

class TestHostileFiles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void listOfEmptyLinesStoresNothing();
    void blankLinesAroundRows();
    void listThatIsNoRegularFile();
    void listCapCountsBytesRead();
    void stripPictureIsBounded();
    void preparedNamesAreBounded();
    void waveClaimsCountForNothing();
    void soundAndPictureFifos();
    void voiceIsNeverAPath();
    void fifoSwappedInIsNeverWaitedOn_data();
    void fifoSwappedInIsNeverWaitedOn();
    void jpegScansAreBounded();
    void pngExtrasAreNotInflated();
    void longRowIsReadInBoundedMemory();
    void readingsCostLinearTime();

private:
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    QTemporaryDir m_dir;
};

void TestHostileFiles::listOfEmptyLinesStoresNothing() {
    // 2 MB of empty lines: a million rows, every one empty, none stored.
    AnnouncementList list;
    QCOMPARE(readAnnouncementList(QByteArray("\r\n").repeated(1 << 20), list), ListLoad::Loaded);
    QCOMPARE(list.rowCount, 1 << 20);
    QCOMPARE(list.storedRows(), 0);
    QCOMPARE(list.row(1).Text, QString());
    QCOMPARE(list.row(1 << 20).AdvanceFlag, qint16(0));
}

void TestHostileFiles::blankLinesAroundRows() {
    // Three empty lines make one record of three empty fields; blank lines at
    // the very end make none.
    QByteArray bytes = QByteArray("\r\n").repeated(3) + "a,1,2\r\n" +
                       QByteArray("\r\n").repeated(20000) + "b,0,3\r\n" + " \r\n\t\r\n";
    AnnouncementList list;
    QCOMPARE(readAnnouncementList(bytes, list), ListLoad::Failed); // 20000 is no multiple of 3
    bytes = QByteArray("\r\n").repeated(3) + "a,1,2\r\n" + QByteArray("\r\n").repeated(30000) +
            "b,0,3\r\n" + " \r\n\t\r\n";
    QCOMPARE(readAnnouncementList(bytes, list), ListLoad::Loaded);
    QCOMPARE(list.rowCount, 3 + 1 + 30000 + 1 + 2);
    QCOMPARE(list.row(1).Text, QString());
    QCOMPARE(list.row(2).Text, QStringLiteral("a"));
    QCOMPARE(list.row(2).SoundFlag, qint16(2));
    QCOMPARE(list.row(2 + 10000 + 1).Text, QStringLiteral("b"));
    QCOMPARE(list.row(2 + 10000 + 1).SoundFlag, qint16(3));
    QCOMPARE(list.storedRows(), 2);
}

void TestHostileFiles::listThatIsNoRegularFile() {
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path("31tp.csv")));
    AnnouncementList list;
    QCOMPARE(loadAnnouncementListFile(m_dir.path(), QStringLiteral("31"), list),
             ListLoad::NotOpened);
    const auto [load, promptly] = onFifo(path("32tp.csv"), [&] {
        return loadAnnouncementListFile(m_dir.path(), QStringLiteral("32"), list);
    });
    QCOMPARE(load, ListLoad::NotOpened);
    QVERIFY(promptly);
}

void TestHostileFiles::listCapCountsBytesRead() {
    // A sparse file one byte over the cap is not read; one at the cap is.
    for (qint64 size : {kAnnouncementListCap + 1, kAnnouncementListCap}) {
        QFile f(path("33tp.csv"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(f.resize(size));
        f.close();
        AnnouncementList list;
        const ListLoad load = loadAnnouncementListFile(m_dir.path(), QStringLiteral("33"), list);
        QCOMPARE(load == ListLoad::NotOpened, size > kAnnouncementListCap);
    }
}

void TestHostileFiles::stripPictureIsBounded() {
    ChimeiStrip strip;
    const QString kanji(1, QChar(0x99c5)); // 駅
    for (int cells : {ChimeiStrip::MaxDrawnCells, ChimeiStrip::MaxDrawnCells + 1, 32767}) {
        strip.clear();
        const ChimeiLayout layout = strip.drawName(kanji.repeated(cells));
        QVERIFY(layout.scrolls);
        QCOMPARE(strip.width(), kChimeiCell * ChimeiStrip::MaxDrawnCells);
    }
    // The last cell drawn carries its character's dots.
    const QImage &img = strip.image();
    const QRgb back = img.pixel(img.width() - 1, img.height() - 1);
    int lit = 0;
    for (int y = 0; y < kChimeiCell; ++y)
        for (int x = img.width() - kChimeiCell; x < img.width(); ++x)
            lit += img.pixel(x, y) != back ? 1 : 0;
    QVERIFY(lit > 40);
}

void TestHostileFiles::preparedNamesAreBounded() {
    // A route of long names made of many different kanji: what a reset gets
    // ready is the drawn part of each name, each character once, and the
    // next route's names replace what the last one left waiting.
    GlyphCache cache;
    ChimeiStrip strip(cache);
    auto longName = [](int first) {
        QString name;
        for (int k = 0; k < 32766; ++k)
            name += QChar(0x4e00 + first + k % 1000);
        return name;
    };
    QList<GlyphKey> keys;
    for (int n = 0; n < 20; ++n)
        keys += strip.nameKeys(longName(n));
    QCOMPARE(keys.size(), 20 * ChimeiStrip::MaxDrawnCells);
    const qsizetype distinct = QSet<GlyphKey>(keys.cbegin(), keys.cend()).size();
    QVERIFY(distinct < 2 * ChimeiStrip::MaxDrawnCells);
    cache.sampleWhenIdle(keys, 60000);
    QCOMPARE(cache.waiting(), distinct);
    const QList<GlyphKey> other = strip.nameKeys(longName(5000));
    cache.sampleWhenIdle(other, 60000);
    QCOMPARE(cache.waiting(), QSet<GlyphKey>(other.cbegin(), other.cend()).size());
    // What is already sampled does not wait again.
    const QList<GlyphKey> next = strip.nameKeys(QStringLiteral("市役所前"));
    cache.dots(next[0]);
    cache.sampleWhenIdle(next, 60000);
    QCOMPARE(cache.waiting(), qsizetype(next.size() - 1));
}

void TestHostileFiles::waveClaimsCountForNothing() {
    // The header claims an hour of four channels; the file holds 100 frames.
    QByteArray frames(100 * 4 * 2, '\0');
    for (qsizetype i = 0; i < frames.size(); i += 2)
        frames[i + 1] = char(i % 64);
    write(path("hour.wav"), wave(4, 48000, 3600u * 48000 * 4 * 2, frames));
    const auto clip = Audio::decodeWaveFile(path("hour.wav"));
    QVERIFY(clip);
    QVERIFY(clip->seconds() < 0.01);
}

void TestHostileFiles::soundAndPictureFifos() {
    const auto [clip, promptly] =
        onFifo(path("fifo.wav"), [&] { return Audio::decodeWaveFile(path("fifo.wav")); });
    QVERIFY(!clip);
    QVERIFY(promptly);
    const auto [error, quick] = onFifo(path("fifo.bmp"), [&] {
        try {
            loadPanelPicture(path("fifo.bmp"));
        } catch (const AppError &e) {
            return e.number();
        }
        return 0;
    });
    QCOMPARE(error, ErrNo::PathFileAccess);
    QVERIFY(quick);
}

void TestHostileFiles::voiceIsNeverAPath() {
    Audio::Mixer mixer;
    const QString ini = path("speech.ini");
    write(ini, "[General]\nvoice=ja+../../../../tmp/x\n");
    JapaneseSpeechEngine engine(mixer, nullptr, ini);
    QCOMPARE(engine.settings().voice, QStringLiteral("ja"));
    write(ini, "[General]\nvoice=ja+f3\n");
    JapaneseSpeechEngine variant(mixer, nullptr, ini);
    QCOMPARE(variant.settings().voice, QStringLiteral("ja+f3"));
}

void TestHostileFiles::fifoSwappedInIsNeverWaitedOn_data() {
    QTest::addColumn<QString>("reader");
    QTest::newRow("settings file") << "settings";
    QTest::newRow("readings") << "readings";
}

void TestHostileFiles::fifoSwappedInIsNeverWaitedOn() {
    // The check that the file is a regular one and its open are one step.
    QFETCH(QString, reader);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("swapped"));
    int readable = 0;
    QStringList unexpected;
    bool gotOn = false;
    if (reader == QLatin1String("settings")) {
        gotOn = readsWhileAFifoIsSwappedIn(file, SettingsCodec::toBytes(SettingsFile{}), [&] {
            try {
                SettingsStore::load(file);
                ++readable;
            } catch (const AppError &e) {
                if (e.number() != ErrNo::PathFileAccess)
                    unexpected << QString::fromUtf8(e.what());
            }
        });
    } else {
        gotOn = readsWhileAFifoIsSwappedIn(file, "駅前 エキマエ\n", [&] {
            if (!readReadingsFile(file).isEmpty())
                ++readable;
        });
    }
    unexpected.removeDuplicates();
    QCOMPARE(unexpected, QStringList());
    QVERIFY2(gotOn, "a read waited on the FIFO");
    QVERIFY(readable > 0);
}

void TestHostileFiles::jpegScansAreBounded() {
    // Every scan of a progressive JPEG walks the whole picture again: one of
    // a few hundred scans costs seconds. A picture of the usual dozen scans
    // loads; the same with its last scan repeated is refused before decoding,
    // as a panel picture and as a plug-in's image.
    const QByteArray jpeg = progressiveJpeg(gradient(512, 512));
    const int scans = PictureFile::jpegScanCount(jpeg);
    QVERIFY(scans > 2 && scans <= PictureFile::MaxJpegScans);
    const qsizetype last = jpeg.lastIndexOf("\xff\xda");
    const qsizetype end = jpeg.lastIndexOf("\xff\xd9");
    QVERIFY(last > 0 && end > last);
    const QByteArray many = jpeg.left(last) + jpeg.mid(last, end - last).repeated(400) + "\xff\xd9";
    QVERIFY(PictureFile::jpegScanCount(many) > PictureFile::MaxJpegScans);
    QVERIFY(many.size() < PictureFile::MaxBytes);

    QDir dir(m_dir.path());
    dir.mkdir(QStringLiteral("scans"));
    write(path("scans/few.jpg"), jpeg);
    write(path("scans/many.jpg"), many);
    QCOMPARE(loadPanelPicture(path("scans/few.jpg")).size(), QSize(512, 512));
    int error = 0;
    try {
        loadPanelPicture(path("scans/many.jpg"));
    } catch (const AppError &e) {
        error = e.number();
    }
    QCOMPARE(error, ErrNo::InvalidPicture);
    auto plugin = [](const char *file) {
        return QByteArray(R"({"format": "MT-12 ticket plug-in", "version": 1, )"
                          R"("info": {"previewWidth": 220, "previewHeight": 93}, "elements": [)"
                          R"({"type": "image", "x": 0, "y": 0, "file": ")") +
               file + "\"}]}";
    };
    QVERIFY(TicketPluginReader::parse(plugin("few.jpg"), path("scans")));
    QVERIFY(!TicketPluginReader::parse(plugin("many.jpg"), path("scans")));
}

void TestHostileFiles::pngExtrasAreNotInflated() {
    // A 1 x 1 PNG whose compressed text chunks inflate to 9 x 7.5 MB: the
    // picture loads, and what it costs stays small.
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(qRgb(200, 10, 30));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(pixel.save(&buffer, "png"));
    QByteArray png = buffer.data();
    const QByteArray zlib = qCompress(QByteArray(7'500'000, 'a'), 9).mid(4);
    QByteArray extras;
    for (int k = 0; k < 8; ++k)
        extras += pngChunk("zTXt", "Comment" + QByteArray(1, '\0') + QByteArray(1, '\0') + zlib);
    extras +=
        pngChunk("iTXt", "XML:com.adobe.xmp" + QByteArray(2, '\1') + QByteArray(2, '\0') + zlib);
    extras += pngChunk("prVt", QByteArray(1000, 'x'));
    const qsizetype iend = png.lastIndexOf("IEND") - 4;
    png.insert(iend, extras);
    QVERIFY(png.size() < int(PictureFile::MaxBytes));
    write(path("text.png"), png);
    QCOMPARE(PictureFile::pngEssentials(png).size(), buffer.data().size());

    // The peak is reset, so what the load costs is what it adds to it.
    QVERIFY(resetPeak());
    const qint64 before = statusKb("VmRSS:");
    const QImage image = loadPanelPicture(path("text.png"));
    const qint64 peak = statusKb("VmHWM:");
    QVERIFY(before > 0 && peak > 0);
    QCOMPARE(image.size(), QSize(1, 1));
    QCOMPARE(image.pixel(0, 0), qRgb(200, 10, 30));
    QVERIFY2(peak - before < 30 * 1024,
             qPrintable(QString::number(peak - before) + QStringLiteral(" kB")));
    QVERIFY(image.textKeys().isEmpty());
}

void TestHostileFiles::longRowIsReadInBoundedMemory() {
    if (!JapaneseSpeechEngine::canSpeak())
        QSKIP("the Japanese voice or the dictionary is not installed");
    // A row of 100,000 characters through a sound card that drains in real
    // steps: its first MaxSpokenChars characters are read, and the voice
    // renders a little ahead of what is heard, never the whole row at once.
    Audio::Mixer mixer;
    Audio::OfflineOutput out(mixer);
    JapaneseSpeechEngine engine(mixer, &out, path("speech.ini"));
    const QString row = QStringLiteral("次は市役所前です。").repeated(100'000 / 9);
    QVERIFY(resetPeak());
    const qint64 before = statusKb("VmRSS:");
    QVERIFY(engine.speak(row));
    int steps = 0;
    for (; steps < 4000 && engine.status() == SpeechEngine::kSpeaking; ++steps) {
        out.render(Audio::kRate / 10);
        out.clearCaptured();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const qint64 peak = statusKb("VmHWM:");
    const QString reading = engine.lastReading();
    QVERIFY2(reading.size() > 500 && reading.size() < 4 * JapaneseSpeechEngine::MaxSpokenChars,
             qPrintable(QString::number(reading.size())));
    QCOMPARE(engine.status(), SpeechEngine::kIdle);
    QVERIFY2(peak - before < 40 * 1024,
             qPrintable(QString::number(peak - before) + QStringLiteral(" kB")));
}

void TestHostileFiles::readingsCostLinearTime() {
    // A table of 100,000 words and one word of 400,000 characters: finding
    // the words of a text takes a few steps a character, not text x table.
    QList<Reading> table;
    for (int k = 0; k < 100'000; ++k)
        table.append(
            {QString(QChar(0x4e00 + k % 20000)) + QChar(0x3042 + k / 20000), QStringLiteral("ア")});
    table.append({QStringLiteral("上町").repeated(200'000), QStringLiteral("ナガイ")});
    table.append({QStringLiteral("上町"), QStringLiteral("カミマチ")});
    table.append({QStringLiteral("上町駅前"), QStringLiteral("カミマチエキマエ")});
    table.append({QStringLiteral("上町"), QStringLiteral("ウエマチ")}); // the first one wins
    Pronouncer pronouncer;
    pronouncer.setReadings(table);
    const QString text = QStringLiteral("上町上町駅前").repeated(100);
    const QString kana = pronouncer.toKana(text);
    QCOMPARE(kana, QStringLiteral("カミマチカミマチエキマエ").repeated(100));
    QVERIFY2(pronouncer.lastMatchSteps() <= text.size() * (Pronouncer::MaxReadingWord + 1),
             qPrintable(QString::number(pronouncer.lastMatchSteps())));
}

QTEST_MAIN(TestHostileFiles)
#include "tst_hostilefiles.moc"
