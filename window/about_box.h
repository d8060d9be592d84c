#pragma once
// The version box: the icon, the program's name and version, a rule and OK.

#include <QDialog>
#include <string>

#include "engine/services.h"

namespace zoruka {

inline constexpr const char* VersionText = "ゾルカ V2.0";

class AboutBox : public QDialog {
    Q_OBJECT

  public:
    AboutBox(const QIcon& icon, HelpViewer& help, std::string helpPath, QWidget* parent = nullptr);

    // OK, Enter and the close box all end the box the same way.
    void done(int result) override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    HelpViewer& help_;
    std::string helpPath_;
};

}  // namespace zoruka
