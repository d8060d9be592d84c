#include "app/interface_translators.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace zoruka {
namespace {

// The game's catalogues are built into the program, so they are found wherever it is run.
constexpr const char* GameCatalogueFolder = ":/translations";

}  // namespace

InterfaceTranslators::InterfaceTranslators(InterfaceLanguage language) {
    const bool english = language == InterfaceLanguage::English;
    const QLocale locale(english ? QLocale::English : QLocale::Japanese);
    if (english) {
        loaded_ = game_.load(locale, QStringLiteral("zoruka"), QStringLiteral("_"),
                             QString::fromLatin1(GameCatalogueFolder)) &&
                  QCoreApplication::installTranslator(&game_);
    }
    // Qt's own texts are English in the library itself; its catalogues, which come with Qt,
    // give their Japanese and the English plural forms.
    if (qt_.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&qt_);
    }
}

InterfaceTranslators::~InterfaceTranslators() {
    QCoreApplication::removeTranslator(&qt_);
    QCoreApplication::removeTranslator(&game_);
}

}  // namespace zoruka
