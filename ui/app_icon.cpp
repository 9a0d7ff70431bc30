/*
 * Builds the program icon from one embedded PNG per pixel size, 16 to 256.
 */
#include "ui/app_icon.h"

namespace vantorel {

QIcon app_icon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/icons/vantorel-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

}  // namespace vantorel
