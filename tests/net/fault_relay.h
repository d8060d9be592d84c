#pragma once
// A small proxy on loopback between a guest and its host, for the tests: it forwards each
// direction after a delay with seeded jitter, optionally one byte per write, and can stall
// (keep both connections open and forward nothing, as a dropped wireless link does) or cut
// (close both at once), or change one byte. It forwards only what the two ends send and listens
// only on 127.0.0.1.

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <cstdint>
#include <deque>
#include <memory>
#include <random>
#include <vector>

namespace zoruka::testing {

struct RelayFaults {
    int DelayMs = 0;   // one way, each direction
    int JitterMs = 0;  // up to this much more, drawn per arrival; order is kept
    bool SingleBytes = false;
    // The byte at this place of the stream guest to host, or host to guest, counted from 0,
    // passes with one bit flipped, as one changed on the way would; -1 for none.
    std::int64_t FlipUpAt = -1;
    std::int64_t FlipDownAt = -1;
};

class FaultRelay : public QObject {
    Q_OBJECT

  public:
    // Forwards every connection made to Port() to the host's port on 127.0.0.1.
    FaultRelay(std::uint16_t hostPort, std::uint64_t seed);
    ~FaultRelay() override;

    std::uint16_t Port() const { return server_.serverPort(); }
    void SetFaults(const RelayFaults& faults) { faults_ = faults; }
    void Stall(bool stalled);
    void Cut();
    // Cuts, and takes no connection any more: the way is gone for good.
    void Shut();

  private:
    struct Pending {
        qint64 Due = 0;
        QByteArray Bytes;
    };
    struct Direction {
        QPointer<QTcpSocket> From;
        QPointer<QTcpSocket> To;
        std::deque<Pending> Queue;
        qint64 LastDue = 0;
        bool Upward = true;
        std::int64_t Passed = 0;  // bytes that arrived so far
    };
    struct Pair {
        Direction Up;    // guest to host
        Direction Down;  // host to guest
    };

    void Accept();
    void Arrived(Direction& direction);
    void Forward();
    void Forward(Direction& direction);

    QTcpServer server_;
    std::uint16_t hostPort_;
    RelayFaults faults_;
    std::mt19937_64 random_;
    QElapsedTimer clock_;
    QTimer beat_;
    bool stalled_ = false;
    std::vector<std::unique_ptr<Pair>> pairs_;
};

}  // namespace zoruka::testing
