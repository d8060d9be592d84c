/*
 * Loads the sound module on a thread of its own and hands plays on to the output it makes. Load
 * writes output_ and devices_ before it releases loaded_, and callers read them only after
 * WaitForModule, so they need no lock. The flags started_ and waited_ have none either, so the
 * public methods belong on one thread.
 */
#include "media/module_wave_output.h"

#include <QLibrary>
#include <QtDebug>
#include <utility>

#include "media/sound_module.h"

namespace zoruka {

ModuleWaveOutput::ModuleWaveOutput(std::string modulePath, std::vector<std::string> preload)
    : modulePath_(std::move(modulePath)), preload_(std::move(preload)), onLoader_(new QObject) {
    loader_.setObjectName(QStringLiteral("zoruka sound loader"));
    onLoader_->moveToThread(&loader_);
    QObject::connect(&loader_, &QThread::finished, onLoader_, &QObject::deleteLater);
}

ModuleWaveOutput::~ModuleWaveOutput() {
    if (started_) {
        // Load must have ended before its results are destroyed. If the thread never started,
        // finished never comes and onLoader_ has to be deleted here.
        WaitForModule();
    } else {
        delete onLoader_;
    }
    // The output goes while the loader's event loop still runs, as the sound server's client lives
    // there.
    output_.reset();
    loader_.quit();
    loader_.wait();
}

void ModuleWaveOutput::Prepare() {
    if (std::exchange(started_, true)) {
        return;
    }
    loader_.start();
    // The queued call is held until the new thread's event loop runs it.
    QMetaObject::invokeMethod(
        onLoader_, [this] { Load(); }, Qt::QueuedConnection);
}

void ModuleWaveOutput::Load() {
    // The module stays loaded for the rest of the run: the output it made is its code.
    QLibrary module(QString::fromStdString(modulePath_));
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): resolve gives an address
    const auto create = reinterpret_cast<CreateWaveOutput>(module.resolve(CreateWaveOutputSymbol));
    if (create == nullptr) {
        qWarning("zoruka: no sound output: %s", qPrintable(module.errorString()));
    } else {
        output_.reset(create(preload_));
        devices_ = output_->CountDevices();
    }
    // Released after a failure too, or WaitForModule would block forever.
    loaded_.release();
}

void ModuleWaveOutput::WaitForModule() {
    Prepare();
    // Load releases the semaphore once, so a second acquire would never return.
    if (!std::exchange(waited_, true)) {
        loaded_.acquire();
    }
}

int ModuleWaveOutput::CountDevices() {
    WaitForModule();
    return devices_;
}

bool ModuleWaveOutput::PlayAsync(const std::string& path) {
    WaitForModule();
    return output_ != nullptr && output_->PlayAsync(path);
}

}  // namespace zoruka
