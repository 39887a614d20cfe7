#pragma once
// A failure the user may see: a number on the conventional runtime numbering
// and a Japanese description. Thrown inside an operation, caught at the
// handler that started it; never thrown into the event loop.

#include <QString>
#include <exception>

namespace ErrNo {
constexpr int InvalidCall = 5;
constexpr int Overflow = 6;
constexpr int OutOfMemory = 7;
constexpr int SubscriptOutOfRange = 9;
constexpr int TypeMismatch = 13;
constexpr int DeviceTimeout = 24;
constexpr int OutOfStack = 28;
constexpr int BadFileNameOrNumber = 52;
constexpr int FileNotFound = 53;
constexpr int BadFileMode = 54;
constexpr int FileAlreadyOpen = 55;
constexpr int DeviceIo = 57;
constexpr int DiskFull = 61;
constexpr int InputPastEnd = 62;
constexpr int BadRecordNumber = 63;
constexpr int DeviceUnavailable = 68;
constexpr int PermissionDenied = 70;
constexpr int PathFileAccess = 75;
constexpr int PathNotFound = 76;
constexpr int InvalidPicture = 481;
constexpr int InternalError = 51;
} // namespace ErrNo

class AppError : public std::exception {
public:
    explicit AppError(int number);
    AppError(int number, QString description);

    int number() const noexcept { return m_number; }
    const QString &description() const noexcept { return m_description; }
    const char *what() const noexcept override { return m_what.constData(); }

    // The standard Japanese description of an error number; a generic text
    // for numbers without one.
    static QString describe(int number);

    // The error a handler caught, for use inside a catch block: an AppError as
    // it is, running out of memory as error 7, anything else as error 51.
    static AppError current() noexcept;

private:
    int m_number;
    QString m_description;
    QByteArray m_what;
};
