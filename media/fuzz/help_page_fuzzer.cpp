// libFuzzer entry: arbitrary bytes as a help page. Every page the limits of a help page accept
// is laid out as the help window lays it out, and must be laid out in bounded time.

#include <QAbstractTextDocumentLayout>
#include <QByteArray>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "media/fuzz/help_page_layout.h"
#include "media/help_page_limits.h"

namespace {

// Far above what an accepted page takes (a few milliseconds), far below the freezes of
// seconds to minutes that pages beyond the limits cause; the sanitizers slow the layout a few
// times over.
constexpr qint64 MaxLayoutMs = 1500;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Lives for the whole run: Qt lays text out only inside an application.
    new QGuiApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString page = zoruka::PageText(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (!zoruka::HelpPageWithinLimits(page)) {
        return 0;
    }
    QElapsedTimer timer;
    timer.start();
    zoruka::LayOutHelpPage(page);
    const qint64 spent = timer.elapsed();
    if (spent > MaxLayoutMs) {
        std::fprintf(stderr, "an accepted page took %lld ms to lay out\n",
                     static_cast<long long>(spent));
        std::abort();
    }
    return 0;
}
