#include "dialogs/key_list.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QProxyStyle>

#include "settings/key_names.h"
#include "window/virtual_keys.h"

namespace zoruka {
namespace {

// A screen reader hears the chosen key as it is printed on the keyboard (";"), where the list
// shows a key outside its table by its code ("(186)").
class KeyListAccessible final : public QAccessibleWidget {
  public:
    explicit KeyListAccessible(KeyList* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name || t == QAccessible::Value) {
            const auto* list = static_cast<const KeyList*>(widget());
            return QString::fromStdString(KeyPrintedName(list->ReadKeyChoice()));
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* KeyListAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("zoruka::KeyList") && object->isWidgetType()) {
        return new KeyListAccessible(static_cast<KeyList*>(object));
    }
    return nullptr;
}

// The desktop's style, but for a list that drops down below its box, not one laid over it as
// tall as the screen. A style sheet would say the same, and draw the box by its own rules,
// which leave out the colours the dialog gives a greyed-out box.
class DropDownBelowStyle final : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == QStyle::SH_ComboBox_Popup) {
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

}  // namespace

KeyList::KeyList(QWidget* parent) : QComboBox(parent) {
    static const bool accessibleFactoryInstalled = [] {
        QAccessible::installFactory(&KeyListAccessibleFactory);
        return true;
    }();
    Q_UNUSED(accessibleFactoryInstalled);
    for (const KeyName& key : KeyNameTable) {
        addItem(QString::fromUtf8(key.Name));
    }
    // A short list that drops down below the box. One style serves every key list; the
    // application keeps it.
    static QPointer<DropDownBelowStyle> dropDownBelow;
    if (dropDownBelow.isNull()) {
        dropDownBelow = new DropDownBelowStyle;
        dropDownBelow->setParent(QCoreApplication::instance());
    }
    setStyle(dropDownBelow);
    setMaxVisibleItems(8);
    // The open list gets the keys while it has them: it must not search or pick either.
    view()->installEventFilter(this);
}

void KeyList::SelectKey(std::int32_t code) {
    const int index = FindKeyIndex(code);
    if (index == FreeKeyIndex) {
        setItemText(FreeKeyIndex, QString::fromStdString(FreeKeyText(code)));
    }
    setCurrentIndex(index);
}

std::int32_t KeyList::ReadKeyChoice() const {
    const int index = currentIndex();
    if (index == FreeKeyIndex) {
        return FreeKeyCode(itemText(FreeKeyIndex).toStdString());
    }
    return KeyNameTable[static_cast<std::size_t>(index)].Code;
}

void KeyList::keyPressEvent(QKeyEvent* event) {
    // Consumed, so that Return and Esc neither confirm nor cancel the dialog.
    SelectKey(VirtualKeyFromQt(event->key(), event->modifiers()));
    event->accept();
}

void KeyList::inputMethodEvent(QInputMethodEvent* event) {
    event->accept();
}

bool KeyList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view() && event->type() == QEvent::KeyPress) {
        // The key closes the open list and then counts as pressed in the closed one.
        hidePopup();
        QCoreApplication::sendEvent(this, event);
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

}  // namespace zoruka
