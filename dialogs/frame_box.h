#pragma once
// A frame around a group of controls: an etched line whose top runs through the middle of
// the caption, the caption sitting on it near the left. The controls inside are placed at
// pixel positions relative to the frame's top left, the caption included.

#include <QGroupBox>

namespace zoruka {

class FrameBox : public QGroupBox {
    Q_OBJECT

  public:
    FrameBox(const QString& caption, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace zoruka
