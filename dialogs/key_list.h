#pragma once
// A drop-down list of key names that is set by pressing the key itself. It takes no typed
// text and does no keyboard search: every key pressed in it, Return and Esc included, selects
// that key's name, or the free entry when the table lacks the key.

#include <QComboBox>
#include <cstdint>

namespace zoruka {

class KeyList : public QComboBox {
    Q_OBJECT

  public:
    explicit KeyList(QWidget* parent = nullptr);

    // Shows the code: its name, or the free entry rewritten as "(code)".
    void SelectKey(std::int32_t code);
    // The key code that the selection stands for.
    std::int32_t ReadKeyChoice() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace zoruka
