#pragma once
// What the dialog tests share: a first-run settings record with a settings file of its own in
// a temporary folder, salts that change from save to save, and ways to reach the controls
// and the modal dialogs a click opens.

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "engine/game_settings.h"
#include "settings/file_settings_storage.h"
#include "settings/settings_file.h"
#include "tests/support/scripted_random.h"

namespace zoruka::testing {

struct TempSettings {
    QTemporaryDir Dir;
    GameSettings Settings = InitialSettings();
    FileSettingsStorage Storage;
    ScriptedRandom Random;  // fresh salts at every save

    TempSettings() { Settings.IniPath = Dir.filePath(QStringLiteral("ZORUKA.INI")).toStdString(); }

    QByteArray FileText() const {
        QFile file(QString::fromStdString(Settings.IniPath));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void WriteFile(const QByteArray& text) const {
        QFile file(QString::fromStdString(Settings.IniPath));
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
            qFatal("cannot write %s", Settings.IniPath.c_str());
        }
    }

    // What the next start of the program would read from the file.
    GameSettings Reloaded() const {
        GameSettings loaded;
        loaded.IniPath = Settings.IniPath;
        LoadSetup(loaded);
        LoadTimes(loaded);
        LoadScores(loaded);
        LoadRecords(loaded);
        return loaded;
    }
};

template <typename Control>
Control* Child(const QObject& parent, const QString& name) {
    auto* control = parent.findChild<Control*>(name, Qt::FindChildrenRecursively);
    if (control == nullptr) {
        qFatal("no control %s", qPrintable(name));
    }
    return control;
}

// Runs act on the modal dialog that the next step opens (one other than below, the dialog
// already open), once it is up. A dialog that never opens ends the test program.
inline void WhenModalOpens(std::function<void(QWidget&)> act, const QWidget* below = nullptr) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    auto polls = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, act, below, polls] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal != below && modal->isVisible()) {
            poll->stop();
            poll->deleteLater();
            act(*modal);
        } else if (++*polls > 1000) {
            qFatal("no modal dialog opened");
        }
    });
    poll->start();
}

}  // namespace zoruka::testing
