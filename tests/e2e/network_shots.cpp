// Compares the two boards of a network match at its result, as each program saved its own:
// the guest sees the host's board turned so that its own cards are at the bottom. Its lower
// row shows the host's upper row and its upper row the host's lower one, card for card in the
// same slots, and each result picture stands at the same player's foul mark on both boards.
//
//   network_shots <host board PNG> <guest board PNG>
//
// Prints a line per check and exits 1 when one fails.

#include <QGuiApplication>
#include <QImage>
#include <array>
#include <cstdio>

#include "scene/board_scene.h"

namespace {
// The four slots of each of the two rows.
constexpr int Slots = 4;
constexpr int Sides = 2;
}  // namespace

namespace {

int failures = 0;

void Check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok  " : "FAIL", what);
    if (!ok) {
        ++failures;
    }
}

QRect Area(const zoruka::BoardScene& scene, int control) {
    const zoruka::Rect r = scene.BoundsOnBoard(control);
    return {r.Left, r.Top, r.Width, r.Height};
}

bool Same(const QImage& a, const QRect& inA, const QImage& b, const QRect& inB) {
    return a.copy(inA) == b.copy(inB);
}

bool AnyYellow(const QImage& image, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 220 && c.green() > 190 && c.blue() < 90) {
                return true;
            }
        }
    }
    return false;
}

bool AllGreen(const QImage& image, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); y += 3) {
        for (int x = area.left(); x <= area.right(); x += 3) {
            if (image.pixelColor(x, y) != QColor(0, 128, 0)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: network_shots <host board PNG> <guest board PNG>\n");
        return 2;
    }
    const QImage host =
        QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    const QImage guest =
        QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_RGB32);
    Check(!host.isNull() && host.size() == QSize(634, 436), "the host's board is 634 x 436");
    Check(!guest.isNull() && guest.size() == QSize(634, 436), "the guest's board is 634 x 436");
    if (failures > 0) {
        return 1;
    }
    zoruka::BoardScene scene;
    scene.LayoutBoard();
    bool rows = true;
    int cards = 0;
    for (int slot = 0; slot < Slots; ++slot) {
        for (int side = 0; side < Sides; ++side) {
            const QRect onHost = Area(scene, zoruka::BaPic(side * 4 + slot));
            const QRect onGuest = Area(scene, zoruka::BaPic((1 - side) * 4 + slot));
            rows = rows && Same(host, onHost, guest, onGuest);
            cards += AllGreen(host, onHost) ? 0 : 1;
        }
    }
    Check(rows, "the guest's lower row is the host's upper row and its upper row the host's lower");
    std::printf("     %d field cards left on the boards\n", cards);
    // A win shows WIN and LOSE, each at its player's foul mark; a draw shows DRAW once, in
    // the lower half of either board.
    std::array<bool, Sides> onHost{};
    std::array<bool, Sides> onGuest{};
    for (int side = 0; side < Sides; ++side) {
        onHost[static_cast<std::size_t>(side)] =
            AnyYellow(host, Area(scene, zoruka::FoulPic(side)));
        onGuest[static_cast<std::size_t>(side)] =
            AnyYellow(guest, Area(scene, zoruka::FoulPic(side)));
    }
    Check(onHost[0] || onHost[1], "the host's board shows the result in yellow lettering");
    const bool drawn = onHost[0] && !onHost[1];
    bool results = true;
    if (drawn) {
        std::printf("     the match was drawn\n");
        const QRect lower = Area(scene, zoruka::FoulPic(0));
        results = onGuest[0] && !onGuest[1] && Same(host, lower, guest, lower);
    } else {
        for (int side = 0; side < Sides; ++side) {
            const QRect onHostSide = Area(scene, zoruka::FoulPic(side));
            const QRect onGuestSide = Area(scene, zoruka::FoulPic(1 - side));
            results = results && onHost[static_cast<std::size_t>(side)] &&
                      onGuest[static_cast<std::size_t>(1 - side)] &&
                      Same(host, onHostSide, guest, onGuestSide);
        }
    }
    Check(results, "each result picture stands at the same player's side on both boards");
    return failures == 0 ? 0 : 1;
}
