/*
 * Picks one installed gothic family on the first call, keeps it for the life of the program, and
 * builds fonts of a given point size from it.
 */
#include "art/board_fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace zoruka {

QString GothicFamily() {
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const char* wanted : {"MS Gothic", "IPAGothic", "Noto Sans CJK JP"}) {
            QString name = QString::fromLatin1(wanted);
            if (installed.contains(name, Qt::CaseInsensitive)) {
                return name;
            }
        }
        QFont fallback;
        fallback.setStyleHint(QFont::SansSerif);
        return fallback.defaultFamily();
    }();
    return family;
}

QFont GothicFont(int points) {
    QFont font(GothicFamily());
    // QFont takes no point size of zero or below, so those become 1.
    font.setPointSize(points > 0 ? points : 1);
    return font;
}

}  // namespace zoruka
