/*
 * Command-line tool that writes the image of all pictures as a PNG; it exits with 2 on wrong
 * arguments and 1 if the file cannot be written.
 */
#include "ContactSheet.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    // Overwrite 0 keeps a platform already chosen; offscreen needs no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    const QImage sheet = vx30::RenderContactSheet();
    if (!sheet.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
