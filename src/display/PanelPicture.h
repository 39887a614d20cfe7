#pragma once
// A panel picture of the board: the built-in artwork or a user's image, and
// loading a user's picture file with the error number of what failed.

#include <QImage>
#include <QString>

struct PanelPicture {
    enum class Kind { None, BuiltIn, Image };
    Kind kind = Kind::None;
    QImage image; // Kind::Image only

    static PanelPicture builtIn() { return {Kind::BuiltIn, {}}; }
    static PanelPicture fromImage(QImage image) { return {Kind::Image, std::move(image)}; }
    bool isNull() const { return kind == Kind::None; }
    bool operator==(const PanelPicture &o) const {
        return kind == o.kind && image.cacheKey() == o.image.cacheKey();
    }
};

// Reads a bitmap, GIF, JPEG or PNG of at most PictureFile::MaxBytes bytes
// and PictureFile::MaxSide pixels a side, decoded once.
// Throws AppError: 53 / 76 for a missing file or folder, 75 for a path that
// cannot be opened, 57 for a read error of the device, 7 for a picture too
// large to hold (bytes or pixels), 481 for a file that is not a readable
// picture or one too complex to decode (a JPEG of too many scans).
QImage loadPanelPicture(const QString &path);

// The text of the backlight error box for an error number.
QString backlightErrorText(int number);
