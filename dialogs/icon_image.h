#pragma once
// The program icon as a picture that can be clicked, like an image control, and pressed from
// the keyboard like a button: Tab reaches it, Space, Return and Enter press it.

#include <QAbstractButton>

namespace zoruka {

class IconImage : public QAbstractButton {
    Q_OBJECT

  public:
    explicit IconImage(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace zoruka
