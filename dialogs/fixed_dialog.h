#pragma once
// The frame every dialog of the game shares: a fixed client size without minimise and
// maximise boxes, a background colour, the dialog type, and a place in the middle of the
// screen.

#include <QColor>
#include <QDialog>
#include <QSize>
#include <QString>

namespace zoruka {

class FixedDialog : public QDialog {
    Q_OBJECT

  public:
    FixedDialog(const QString& name, const QString& caption, QSize clientSize,
                const QColor& background, QWidget* parent);

  protected:
    // Centred on the screen each time it opens.
    void showEvent(QShowEvent* event) override;
};

}  // namespace zoruka
