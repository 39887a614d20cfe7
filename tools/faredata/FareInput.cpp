#include "FareInput.h"

#include "FareCsv.h"

#include "base/AppError.h"
#include "base/ByteString.h"
#include "route/DataIo.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

bool readFareInput(const QString &path, FareInput *input, QStringList *errors) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        *errors << path + QStringLiteral(": cannot open: ") +
                       (file.errorString().isEmpty() ? QStringLiteral("not a file")
                                                     : file.errorString());
        return false;
    }
    QByteArray bytes = file.readAll();
    input->csv = path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive);
    if (input->csv) {
        const FareCsv::ParseResult parsed = FareCsv::parse(bytes);
        for (const FareCsv::Problem &p : parsed.problems)
            *errors << path +
                           (p.line > 0 ? QLatin1Char(':') + QString::number(p.line) : QString()) +
                           QStringLiteral(": ") + p.text;
        input->rows = parsed.rows;
        return parsed.problems.isEmpty();
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        const qint16 count = DataIo::readRowCount(buffer);
        if (count < 0) {
            *errors << path + QStringLiteral(": row count %1 is negative").arg(count);
            return false;
        }
        for (int r = 1; r <= count; ++r) {
            const qint64 start = buffer.pos();
            input->rows << DataIo::readRows(buffer, 1).first();
            const quint16 length = qFromLittleEndian<quint16>(bytes.constData() + start);
            if (!Cp932::isValid(bytes.mid(start + 2, length)))
                input->badNames << r;
        }
    } catch (const AppError &e) {
        *errors << path + QStringLiteral(": the file is cut short after row %1 (%2)")
                              .arg(input->rows.size())
                              .arg(e.description());
        return false;
    }
    return true;
}

QString routeNumberOf(const QString &path) {
    return QFileInfo(path).completeBaseName();
}
