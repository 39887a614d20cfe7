// Writes the test suite's small GTFS-JP feed into a folder and, when asked,
// into a zip archive as well: write_fixture_feed FOLDER [ZIP]
#include "GtfsFixture.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    QTextStream err(stderr);
    if (args.isEmpty() || args.size() > 2) {
        err << "usage: write_fixture_feed FOLDER [ZIP]\n";
        return 2;
    }
    if (!GtfsFixture::writeFolder(args[0])) {
        err << args[0] << ": cannot write the feed\n";
        return 1;
    }
    if (args.size() == 2 && !GtfsFixture::writeZip(args[1])) {
        err << args[1] << ": cannot write the archive\n";
        return 1;
    }
    return 0;
}
