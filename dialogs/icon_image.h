#pragma once
// The program icon as a picture that can be clicked, like an image control.

#include <QWidget>

namespace zoruka {

class IconImage : public QWidget {
    Q_OBJECT

  public:
    using QWidget::QWidget;

  signals:
    // The left button was pressed and let go over the picture.
    void Clicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    bool pressed_ = false;
};

}  // namespace zoruka
