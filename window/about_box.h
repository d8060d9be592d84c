#pragma once
// The version box: the icon, the program's name and version, a rule and OK.

#include <QDialog>
#include <string>

#include "engine/services.h"

namespace zoruka {

class AboutBox : public QDialog {
    Q_OBJECT

  public:
    AboutBox(const QIcon& icon, HelpViewer& help, std::string helpPath, QWidget* parent = nullptr);

    // OK, Enter and the close box all end the box the same way.
    void done(int result) override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Centred on the screen, as every window of the game.
    void showEvent(QShowEvent* event) override;

  private:
    HelpViewer& help_;
    std::string helpPath_;
};

}  // namespace zoruka
