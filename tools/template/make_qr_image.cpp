// Writes the QR picture of the official site's address (libqrencode, error correction M),
// black modules on white with the four-module quiet zone readers need. Run at build time
// with the address of the build's settings; the result is embedded as a resource.
#include <QImage>
#include <QPainter>

#include <qrencode.h>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fputs("usage: tessory-make-qr ADDRESS OUT.png\n", stderr);
        return 2;
    }
    QRcode *code = QRcode_encodeString(argv[1], 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!code) {
        std::perror("QRcode_encodeString");
        return 1;
    }
    const int quiet = 4;
    const int scale = 12;
    const int side = (code->width + 2 * quiet) * scale;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                painter.fillRect((x + quiet) * scale, (y + quiet) * scale, scale, scale, Qt::black);
    painter.end();
    QRcode_free(code);
    return image.save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
}
