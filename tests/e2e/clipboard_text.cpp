// Prints the text of the display's clipboard as UTF-8, so that the real-window test can read
// back what the program editor holds (after the editor copied it). Exit code 1 without text.
// With "--set FILE" it puts the UTF-8 text of FILE on the clipboard instead, prints "ready"
// and keeps it there (an X clipboard lives in its owner) until another program takes the
// clipboard or it is ended; "--set-image FILE" does the same with the picture of FILE.
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const bool image = argc == 3 && std::strcmp(argv[1], "--set-image") == 0;
    if (argc == 3 && (image || std::strcmp(argv[1], "--set") == 0)) {
        QFile file(QString::fromLocal8Bit(argv[2]));
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (image)
            clipboard->setImage(QImage::fromData(file.readAll()));
        else
            clipboard->setText(QString::fromUtf8(file.readAll()));
        QObject::connect(clipboard, &QClipboard::dataChanged, &app, [clipboard, &app] {
            if (!clipboard->ownsClipboard())
                app.quit();
        });
        std::puts("ready");
        std::fflush(stdout);
        return app.exec();
    }
    const QByteArray text = QGuiApplication::clipboard()->text().toUtf8();
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
    return text.isEmpty() ? 1 : 0;
}
