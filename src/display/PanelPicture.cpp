#include "display/PanelPicture.h"

#include "base/ApiLib.h"
#include "base/AppError.h"
#include "base/Paths.h"
#include "base/RegularFile.h"

#include <QFile>
#include <QImageReader>

QImage loadPanelPicture(const QString &userPath) {
    const QString path = Paths::localPath(userPath);
    if (path.isEmpty())
        throw AppError(ErrNo::BadFileNameOrNumber);
    // Regular files only: a FIFO or a device would hold the console for ever.
    QFile file;
    if (const int error = RegularFile::open(file, path))
        throw AppError(error);

    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    QImage image;
    if (reader.read(&image) && !image.isNull())
        return image;
    if (file.error() == QFileDevice::ReadError)
        throw AppError(ErrNo::DeviceIo);
    // A picture whose header is fine but which is too large to decode.
    const QSize size = reader.size();
    if (size.isValid() && QImageReader::allocationLimit() > 0 &&
        qint64(size.width()) * size.height() * 4 > qint64(QImageReader::allocationLimit()) << 20)
        throw AppError(ErrNo::OutOfMemory);
    throw AppError(ErrNo::InvalidPicture);
}

QString backlightErrorText(int number) {
    QString text = QStringLiteral("エラーです。\r\n\r\nエラーコード：") + QString::number(number);
    switch (number) {
    case ErrNo::OutOfMemory:
    case ErrNo::OutOfStack:
    case ErrNo::InternalError:
        text += QStringLiteral(
            "　内部的なエラーです。ルカナへ報告してください。エラー場所：frmCtl.Option4_Click()");
        break;
    case ErrNo::FileNotFound:
    case ErrNo::PathFileAccess:
    case ErrNo::PathNotFound:
        text += QStringLiteral("　画像ファイルが見つからないか、指定している場所が不正です。");
        break;
    case ErrNo::DeviceIo:
    case ErrNo::DeviceUnavailable:
        text += QStringLiteral("　デバイスエラーもしくは準備が出来ていません。");
        break;
    case ErrNo::InvalidPicture:
        text += QStringLiteral("　指定した画像の内容が不正です。この部分では扱えません。");
        break;
    default:
        break;
    }
    return text;
}
