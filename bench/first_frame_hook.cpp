// Preloaded into a program under an X server (LD_PRELOAD), notes when its first frame reaches
// the server: the first image put on, or copied onto, a window the program has mapped. The
// request is flushed to the server, then the moment (CLOCK_MONOTONIC, nanoseconds) and the
// peak resident memory so far (KiB) are written as one line to the file named by
// ZORUKA_FIRST_FRAME_OUT, and the process ends there: under callgrind its totals are then the
// instructions to the first frame.
//
// The prototypes are libxcb's own; the types of their arguments are spelt out here so that
// the hook needs no X development headers.

#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

struct XcbConnection;
struct XcbVoidCookie {
    unsigned int Sequence;
};

// A program maps few windows before its first frame; the first few are remembered.
std::array<std::uint32_t, 16> mappedWindows{};
std::size_t mappedCount = 0;
bool reported = false;

// The real function: a library linked to the program is found after the hook; one that the
// platform plugin brought in with it, loaded privately, is asked by name.
template <typename Function>
Function Next(const char* name, const char* library = "libxcb.so.1") {
    void* found = dlsym(RTLD_NEXT, name);
    if (found == nullptr) {
        if (void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD)) {
            found = dlsym(handle, name);
        }
    }
    if (found == nullptr) {
        std::fprintf(stderr, "first_frame_hook: no %s\n", name);
        std::abort();
    }
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): dlsym gives a void pointer
    return reinterpret_cast<Function>(found);
}

bool IsMapped(std::uint32_t drawable) {
    const auto end = mappedWindows.begin() + static_cast<std::ptrdiff_t>(mappedCount);
    return std::find(mappedWindows.begin(), end, drawable) != end;
}

void ReportAndExit(XcbConnection* connection) {
    static const auto flush = Next<int (*)(XcbConnection*)>("xcb_flush");
    flush(connection);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const char* path = std::getenv("ZORUKA_FIRST_FRAME_OUT");
    if (path != nullptr) {
        if (std::FILE* out = std::fopen(path, "w")) {
            std::fprintf(out, "%lld %ld\n",
                         static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                         usage.ru_maxrss);
            std::fclose(out);
        }
    }
    _exit(0);
}

void Shown(XcbConnection* connection, std::uint32_t drawable) {
    if (!reported && IsMapped(drawable)) {
        reported = true;
        ReportAndExit(connection);
    }
}

}  // namespace

extern "C" {

// The hook stands in for these functions of xcb's libraries under their own names.
// NOLINTBEGIN(readability-identifier-naming)
XcbVoidCookie xcb_map_window(XcbConnection* connection, std::uint32_t window) {
    static const auto real =
        Next<XcbVoidCookie (*)(XcbConnection*, std::uint32_t)>("xcb_map_window");
    if (mappedCount < mappedWindows.size()) {
        mappedWindows[mappedCount++] = window;
    }
    return real(connection, window);
}

XcbVoidCookie xcb_put_image(XcbConnection* connection, std::uint8_t format, std::uint32_t drawable,
                            std::uint32_t gc, std::uint16_t width, std::uint16_t height,
                            std::int16_t x, std::int16_t y, std::uint8_t leftPad,
                            std::uint8_t depth, std::uint32_t length, const std::uint8_t* data) {
    static const auto real =
        Next<XcbVoidCookie (*)(XcbConnection*, std::uint8_t, std::uint32_t, std::uint32_t,
                               std::uint16_t, std::uint16_t, std::int16_t, std::int16_t,
                               std::uint8_t, std::uint8_t, std::uint32_t, const std::uint8_t*)>(
            "xcb_put_image");
    const XcbVoidCookie cookie =
        real(connection, format, drawable, gc, width, height, x, y, leftPad, depth, length, data);
    Shown(connection, drawable);
    return cookie;
}

XcbVoidCookie xcb_shm_put_image(XcbConnection* connection, std::uint32_t drawable, std::uint32_t gc,
                                std::uint16_t totalWidth, std::uint16_t totalHeight,
                                std::uint16_t srcX, std::uint16_t srcY, std::uint16_t srcWidth,
                                std::uint16_t srcHeight, std::int16_t dstX, std::int16_t dstY,
                                std::uint8_t depth, std::uint8_t format, std::uint8_t sendEvent,
                                std::uint32_t segment, std::uint32_t offset) {
    static const auto real = Next<XcbVoidCookie (*)(
        XcbConnection*, std::uint32_t, std::uint32_t, std::uint16_t, std::uint16_t, std::uint16_t,
        std::uint16_t, std::uint16_t, std::uint16_t, std::int16_t, std::int16_t, std::uint8_t,
        std::uint8_t, std::uint8_t, std::uint32_t, std::uint32_t)>("xcb_shm_put_image",
                                                                   "libxcb-shm.so.0");
    const XcbVoidCookie cookie =
        real(connection, drawable, gc, totalWidth, totalHeight, srcX, srcY, srcWidth, srcHeight,
             dstX, dstY, depth, format, sendEvent, segment, offset);
    Shown(connection, drawable);
    return cookie;
}

XcbVoidCookie xcb_copy_area(XcbConnection* connection, std::uint32_t source,
                            std::uint32_t destination, std::uint32_t gc, std::int16_t srcX,
                            std::int16_t srcY, std::int16_t dstX, std::int16_t dstY,
                            std::uint16_t width, std::uint16_t height) {
    static const auto real = Next<XcbVoidCookie (*)(
        XcbConnection*, std::uint32_t, std::uint32_t, std::uint32_t, std::int16_t, std::int16_t,
        std::int16_t, std::int16_t, std::uint16_t, std::uint16_t)>("xcb_copy_area");
    const XcbVoidCookie cookie =
        real(connection, source, destination, gc, srcX, srcY, dstX, dstY, width, height);
    Shown(connection, destination);
    return cookie;
}
// NOLINTEND(readability-identifier-naming)

}  // extern "C"
