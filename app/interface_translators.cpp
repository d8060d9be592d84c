#include "app/interface_translators.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <utility>

namespace zoruka {
namespace {

// The game's catalogues are built into the program, so they are found wherever it is run.
constexpr const char* GameCatalogueFolder = ":/translations";

}  // namespace

InterfaceTranslators::InterfaceTranslators(InterfaceLanguage language, QtTexts qtTexts)
    : locale_(language == InterfaceLanguage::English ? QLocale::English : QLocale::Japanese) {
    if (language == InterfaceLanguage::English) {
        loaded_ = game_.load(locale_, QStringLiteral("zoruka"), QStringLiteral("_"),
                             QString::fromLatin1(GameCatalogueFolder)) &&
                  QCoreApplication::installTranslator(&game_);
    }
    if (qtTexts == QtTexts::Now) {
        InstallQtTexts();
    }
}

void InterfaceTranslators::InstallQtTexts() {
    if (std::exchange(qtTextsInstalled_, true)) {
        return;
    }
    // Qt's own texts are English in the library itself; its catalogues, which come with Qt,
    // give their Japanese and the English plural forms.
    if (qt_.load(locale_, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&qt_);
    }
}

InterfaceTranslators::~InterfaceTranslators() {
    QCoreApplication::removeTranslator(&qt_);
    QCoreApplication::removeTranslator(&game_);
}

}  // namespace zoruka
