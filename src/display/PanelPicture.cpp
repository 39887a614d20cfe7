/*
 * Turns a picture file into a QImage or an error number, and an error number into the text of a
 * message box. The path is made local, read in one call, and each outcome other than a decoded
 * image leaves as an AppError. The text function keeps no state and groups several numbers under
 * one explanation, so it also takes numbers that the loader never throws.
 */
#include "display/PanelPicture.h"

#include "base/ApiLib.h"
#include "base/AppError.h"
#include "base/Paths.h"
#include "base/PictureFile.h"

QImage loadPanelPicture(const QString &userPath) {
    const QString path = Paths::localPath(userPath);
    if (path.isEmpty())
        throw AppError(ErrNo::BadFileNameOrNumber);
    // Regular files only (a FIFO or a device would hold the console for
    // ever), and the same caps as a plug-in's images.
    PictureFile::Loaded loaded = PictureFile::read(path);
    switch (loaded.result) {
    case PictureFile::Result::Decoded:
        // The image is a member of a local, which a plain return would copy, hence the explicit
        // move.
        return std::move(loaded.image);
    case PictureFile::Result::NotOpened:
        throw AppError(loaded.openError);
    case PictureFile::Result::ReadError:
        throw AppError(ErrNo::DeviceIo);
    case PictureFile::Result::TooLarge:
        throw AppError(ErrNo::OutOfMemory);
    // A refused file shares the throw below the switch, number 481.
    case PictureFile::Result::Refused:
        break;
    }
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
    // Other numbers get the heading and the number alone, with no explanation.
    default:
        break;
    }
    return text;
}
