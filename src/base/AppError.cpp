/*
 * Pairs an error number with a Japanese text so that a failure can travel as an exception. The
 * number-only constructor looks the text up with describe() and hands both to the other one, which
 * also formats the what() bytes. In a catch block, current() turns whatever is being handled into
 * an AppError.
 */
#include "base/AppError.h"

#include <new>

#include <utility>

namespace {
struct Entry {
    int number;
    const char16_t *text;
};

constexpr Entry kDescriptions[] = {
    {ErrNo::InvalidCall, u"プロシージャの呼び出し、または引数が不正です。"},
    {ErrNo::Overflow, u"オーバーフローしました。"},
    {ErrNo::OutOfMemory, u"メモリが不足しています。"},
    {ErrNo::SubscriptOutOfRange, u"インデックスが有効範囲にありません。"},
    {ErrNo::TypeMismatch, u"型が一致しません。"},
    {ErrNo::DeviceTimeout, u"デバイスがタイムアウトしました。"},
    {ErrNo::OutOfStack, u"スタック領域が不足しています。"},
    {ErrNo::InternalError, u"内部エラーです。"},
    {ErrNo::BadFileNameOrNumber, u"ファイル名または番号が不正です。"},
    {ErrNo::FileNotFound, u"ファイルが見つかりません。"},
    {ErrNo::BadFileMode, u"ファイル モードが不正です。"},
    {ErrNo::FileAlreadyOpen, u"ファイルは既に開かれています。"},
    {ErrNo::DeviceIo, u"デバイス I/O エラーです。"},
    {ErrNo::DiskFull, u"ディスクの空き容量が不足しています。"},
    {ErrNo::InputPastEnd, u"ファイルにこれ以上データがありません。"},
    {ErrNo::BadRecordNumber, u"レコード番号が不正です。"},
    {ErrNo::DeviceUnavailable, u"デバイスが準備されていません。"},
    {ErrNo::PermissionDenied, u"書き込みできません。"},
    {ErrNo::PathFileAccess, u"パス名が無効です。"},
    {ErrNo::PathNotFound, u"パスが見つかりません。"},
    {ErrNo::InvalidPicture, u"ピクチャが不正です。"},
};
} // namespace

AppError::AppError(int number) : AppError(number, describe(number)) {}

// The what() text is built from m_description, since the parameter has been moved from by then;
// m_description must therefore stay declared before m_what.
AppError::AppError(int number, QString description)
    : m_number(number), m_description(std::move(description)),
      m_what(QStringLiteral("%1: %2").arg(number).arg(m_description).toUtf8()) {}

QString AppError::describe(int number) {
    for (const Entry &e : kDescriptions) {
        if (e.number == number)
            return QString::fromUtf16(e.text);
    }
    return QStringLiteral("アプリケーション定義またはオブジェクト定義のエラーです。");
}

AppError AppError::current() noexcept {
    try {
        // Rethrows the exception being handled so that the clauses below can sort it by type. With
        // none being handled, this ends the program.
        throw;
    } catch (const AppError &e) {
        return e;
    } catch (const std::bad_alloc &) {
        return AppError(ErrNo::OutOfMemory);
    } catch (...) {
        return AppError(ErrNo::InternalError);
    }
}
