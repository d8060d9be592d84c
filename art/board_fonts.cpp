#include "art/board_fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace zoruka {

namespace {

// A gothic face the board is lettered in, and the name the font list gives it under a Japanese
// locale, where fontconfig names a face in Japanese when it has such a name.
struct GothicFace {
    const char* Family;
    const char* JapaneseName;
};

}  // namespace

QString GothicFamily() {
    static const QString family = [] {
        static constexpr GothicFace faces[] = {
            {"MS Gothic", "ＭＳ ゴシック"},
            {"IPAGothic", "IPAゴシック"},
            {"Noto Sans CJK JP", "Noto Sans CJK JP"},
        };
        const QStringList installed = QFontDatabase::families();
        for (const GothicFace& face : faces) {
            if (installed.contains(QString::fromLatin1(face.Family), Qt::CaseInsensitive) ||
                installed.contains(QString::fromUtf8(face.JapaneseName), Qt::CaseInsensitive)) {
                // The same name under every locale: the pictures made at build time note it.
                return QString::fromLatin1(face.Family);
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
