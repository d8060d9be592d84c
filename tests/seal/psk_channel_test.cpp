// Two sealed channels joined by a wire that can change, cut, repeat or reorder whole records,
// the way a person on the path between two players could.

#include <gtest/gtest.h>
#include <malloc.h>

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "seal/psk_channel.h"

namespace zoruka {
namespace {

using Bytes = std::vector<std::uint8_t>;

MatchSecret SecretOf(std::uint8_t first) {
    MatchSecret secret;
    for (std::size_t i = 0; i < secret.Bytes.size(); ++i) {
        secret.Bytes[i] = static_cast<std::uint8_t>(first + i * 17);
    }
    return secret;
}

Bytes Text(const std::string& text) {
    return {text.begin(), text.end()};
}

// One direction of the wire, cut into whole TLS records (a 5-byte header whose last two bytes
// are the length) so that a fault can pick one.
class RecordStream {
  public:
    void Add(const Bytes& wire) {
        pending_.insert(pending_.end(), wire.begin(), wire.end());
        while (pending_.size() >= 5) {
            const std::size_t length = 5 + ((pending_[3] << 8) | pending_[4]);
            if (pending_.size() < length) {
                break;
            }
            ready_.emplace_back(pending_.begin(), pending_.begin() + static_cast<long>(length));
            pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(length));
        }
    }
    std::vector<Bytes> TakeRecords() {
        std::vector<Bytes> records;
        records.swap(ready_);
        return records;
    }

  private:
    Bytes pending_;
    std::vector<Bytes> ready_;
};

enum Direction { GuestToHost, HostToGuest };

// What the path does to the record of a direction with a given index, counted from the first
// record that direction ever carried: the records it passes on in its place (none holds it).
// `held` keeps records between calls, for repeating and reordering.
using PathFault =
    std::function<std::vector<Bytes>(Direction, int index, Bytes record, std::vector<Bytes>& held)>;

struct Pair {
    Pair(const MatchSecret& hostKey, const MatchSecret& guestKey, PathFault fault = {},
         bool byteByByte = false)
        : Host(ChannelRole::Host, hostKey),
          Guest(ChannelRole::Guest, guestKey),
          fault_(std::move(fault)),
          byteByByte_(byteByByte) {}

    // Moves records both ways until neither side has more to say.
    void Pump() {
        for (int round = 0; round < 20; ++round) {
            const bool moved = Carry(GuestToHost) | Carry(HostToGuest);
            if (!moved) {
                return;
            }
        }
    }

    PskChannel Host;
    PskChannel Guest;
    Bytes HostRead;  // everything each side's channel opened
    Bytes GuestRead;

  private:
    bool Carry(Direction direction) {
        PskChannel& from = direction == GuestToHost ? Guest : Host;
        PskChannel& to = direction == GuestToHost ? Host : Guest;
        Bytes& read = direction == GuestToHost ? HostRead : GuestRead;
        const Bytes wire = from.TakeWire();
        if (wire.empty()) {
            return false;
        }
        RecordStream& stream = streams_[direction];
        stream.Add(wire);
        for (Bytes& record : stream.TakeRecords()) {
            const int index = counts_[direction]++;
            std::vector<Bytes> passed;
            if (fault_) {
                passed = fault_(direction, index, std::move(record), held_[direction]);
            } else {
                passed.push_back(std::move(record));
            }
            for (const Bytes& piece : passed) {
                Deliver(to, piece);
            }
        }
        const Bytes plain = to.TakePlain();
        read.insert(read.end(), plain.begin(), plain.end());
        return true;
    }

    void Deliver(PskChannel& to, const Bytes& bytes) {
        if (!byteByByte_) {
            to.Feed(bytes);
            return;
        }
        for (const std::uint8_t byte : bytes) {
            to.Feed(std::span<const std::uint8_t>(&byte, 1));
        }
    }

    PathFault fault_;
    bool byteByByte_;
    RecordStream streams_[2];
    int counts_[2] = {0, 0};
    std::vector<Bytes> held_[2];
};

TEST(PskChannel, BothSidesOpenAndCarryWhatEachWroteAlsoBeforeTheHandshakeEnded) {
    for (const bool byteByByte : {false, true}) {
        Pair pair(SecretOf(1), SecretOf(1), {}, byteByByte);
        ASSERT_TRUE(pair.Guest.Write(Text("hello from the guest")));
        pair.Pump();
        ASSERT_EQ(pair.Host.State(), ChannelState::Open);
        ASSERT_EQ(pair.Guest.State(), ChannelState::Open);
        ASSERT_TRUE(pair.Host.Write(Text("welcome")));
        ASSERT_TRUE(pair.Guest.Write(Text(" and more")));
        pair.Pump();
        EXPECT_EQ(pair.HostRead, Text("hello from the guest and more"));
        EXPECT_EQ(pair.GuestRead, Text("welcome"));
    }
}

TEST(PskChannel, NothingWrittenAppearsInTheClearOnTheWire) {
    Pair pair(SecretOf(1), SecretOf(1));
    const Bytes marker = Text("ZRKA-marker-123456");
    ASSERT_TRUE(pair.Guest.Write(marker));
    // The guest's first flight: its hello, with the marker held back until the key is proved.
    const Bytes hello = pair.Guest.TakeWire();
    pair.Host.Feed(hello);
    const Bytes answer = pair.Host.TakeWire();
    pair.Guest.Feed(answer);
    const Bytes finish = pair.Guest.TakeWire();
    pair.Host.Feed(finish);
    ASSERT_EQ(pair.Host.State(), ChannelState::Open);
    EXPECT_EQ(pair.Host.TakePlain(), marker);
    for (const Bytes* wire : {&hello, &answer, &finish}) {
        EXPECT_EQ(std::search(wire->begin(), wire->end(), marker.begin(), marker.end()),
                  wire->end());
    }
}

// The byte of a record a fault flips, counted from its start (0: the type in its header), or
// from its end when negative (-1: the last byte of its tag).
std::vector<Bytes> FlipByte(Bytes record, int at) {
    const std::size_t offset = at >= 0 ? static_cast<std::size_t>(at) : record.size() + at;
    record.at(offset) ^= 0x04;
    return {std::move(record)};
}

PathFault FlipIn(Direction direction, int index, int at) {
    return [=](Direction d, int i, Bytes record, std::vector<Bytes>&) {
        return d == direction && i == index ? FlipByte(std::move(record), at)
                                            : std::vector<Bytes>{std::move(record)};
    };
}

// The records each side's handshake sends, with the compatibility ChangeCipherSpec record
// TLS 1.3 keeps for middleboxes: the guest's hello, its ChangeCipherSpec and its finished; the
// host's hello, ChangeCipherSpec, encrypted extensions and finished. Data records follow.
constexpr int GuestHello = 0;
constexpr int GuestFinished = 2;
constexpr int HostHello = 0;
constexpr int HostChangeCipherSpec = 1;
constexpr int HostExtensions = 2;
constexpr int HostFinished = 3;
constexpr int FirstGuestData = 3;
// A hello's body: 5 bytes of header, 4 of handshake header, 2 of version, then its random.
constexpr int HelloRandom = 5 + 4 + 2 + 10;
constexpr int RecordHeaderType = 0;
constexpr int RecordHeaderLength = 4;
constexpr int RecordBody = 7;
constexpr int RecordTag = -1;

struct FaultCase {
    const char* Name;
    PathFault Fault;
    bool WrongKey;
    // The side that must fail, with what; a handshake fault fails both.
    Direction FailsAt;
    std::vector<ChannelFailure> Allowed;
    // For a fault in the data: how many of the guest's data records still arrive, in order.
    std::optional<int> DataRecordsKept;
};

std::vector<Bytes> Pass(Bytes record) {
    return {std::move(record)};
}

std::vector<FaultCase> FaultCases() {
    using F = ChannelFailure;
    const int data1 = FirstGuestData + 1;
    const int data2 = FirstGuestData + 2;
    return {
        {"wrong key", {}, true, GuestToHost, {F::WrongKey}, std::nullopt},
        {"guest's hello",
         FlipIn(GuestToHost, GuestHello, HelloRandom),
         false,
         GuestToHost,
         {F::WrongKey},
         std::nullopt},
        {"host's hello",
         FlipIn(HostToGuest, HostHello, HelloRandom),
         false,
         HostToGuest,
         {F::Tampered},
         std::nullopt},
        {"host's ChangeCipherSpec record",
         FlipIn(HostToGuest, HostChangeCipherSpec, 5),
         false,
         HostToGuest,
         {F::Protocol},
         std::nullopt},
        {"host's extensions",
         FlipIn(HostToGuest, HostExtensions, RecordBody),
         false,
         HostToGuest,
         {F::Tampered},
         std::nullopt},
        {"host's finished",
         FlipIn(HostToGuest, HostFinished, RecordTag),
         false,
         HostToGuest,
         {F::Tampered},
         std::nullopt},
        {"guest's finished",
         FlipIn(GuestToHost, GuestFinished, RecordBody),
         false,
         GuestToHost,
         {F::Tampered},
         std::nullopt},
        {"record header's type",
         FlipIn(GuestToHost, data1, RecordHeaderType),
         false,
         GuestToHost,
         {F::Protocol},
         1},
        {"record header's length",
         FlipIn(GuestToHost, data1, RecordHeaderLength),
         false,
         GuestToHost,
         {F::Tampered, F::Protocol},
         1},
        {"record body",
         FlipIn(GuestToHost, data1, RecordBody),
         false,
         GuestToHost,
         {F::Tampered},
         1},
        {"record tag", FlipIn(GuestToHost, data1, RecordTag), false, GuestToHost, {F::Tampered}, 1},
        {"record truncated",
         [=](Direction d, int i, Bytes record, std::vector<Bytes>&) {
             if (d == GuestToHost && i == data1) {
                 record.resize(record.size() - 5);
             }
             return Pass(std::move(record));
         },
         false,
         GuestToHost,
         {F::Tampered},
         1},
        {"record dropped",
         [=](Direction d, int i, Bytes record, std::vector<Bytes>&) {
             return d == GuestToHost && i == data1 ? std::vector<Bytes>{} : Pass(std::move(record));
         },
         false,
         GuestToHost,
         {F::Tampered},
         1},
        {"record replayed",
         [=](Direction d, int i, Bytes record, std::vector<Bytes>&) {
             if (d == GuestToHost && i == data1) {
                 return std::vector<Bytes>{record, record};
             }
             return Pass(std::move(record));
         },
         false,
         GuestToHost,
         {F::Tampered},
         2},
        {"records reordered",
         [=](Direction d, int i, Bytes record, std::vector<Bytes>& held) {
             if (d == GuestToHost && i == data1) {
                 held.push_back(std::move(record));
                 return std::vector<Bytes>{};
             }
             if (d == GuestToHost && i == data2) {
                 return std::vector<Bytes>{std::move(record), held.front()};
             }
             return Pass(std::move(record));
         },
         false,
         GuestToHost,
         {F::Tampered},
         1},
    };
}

TEST(PskChannel, EveryFaultOnThePathFailsTheChannelAndDeliversNothingChanged) {
    const std::vector<Bytes> messages = {Text("first press"), Text("second press"),
                                         Text("third press"), Text("fourth press")};
    for (const FaultCase& c : FaultCases()) {
        for (const bool byteByByte : {false, true}) {
            SCOPED_TRACE(std::string(c.Name) + (byteByByte ? ", fed byte by byte" : ", fed whole"));
            Pair pair(SecretOf(1), c.WrongKey ? SecretOf(2) : SecretOf(1), c.Fault, byteByByte);
            pair.Pump();
            const bool handshakeFault = !c.DataRecordsKept.has_value();
            if (handshakeFault) {
                // A guest that wrote before the handshake failed has nothing delivered.
                pair.Guest.Write(messages[0]);
                pair.Pump();
                EXPECT_EQ(pair.Host.State(), ChannelState::Failed);
                EXPECT_EQ(pair.Guest.State(), ChannelState::Failed);
            } else {
                ASSERT_EQ(pair.Host.State(), ChannelState::Open);
                for (const Bytes& message : messages) {
                    // Each write is a record of its own, the next index of the guest's records.
                    pair.Guest.Write(message);
                    pair.Pump();
                }
            }
            const PskChannel& failed = c.FailsAt == GuestToHost ? pair.Host : pair.Guest;
            EXPECT_EQ(failed.State(), ChannelState::Failed);
            EXPECT_NE(std::find(c.Allowed.begin(), c.Allowed.end(), failed.Failure()),
                      c.Allowed.end())
                << "failed with " << static_cast<int>(failed.Failure());
            Bytes kept;
            for (int i = 0; i < c.DataRecordsKept.value_or(0); ++i) {
                kept.insert(kept.end(), messages[i].begin(), messages[i].end());
            }
            EXPECT_EQ(pair.HostRead, kept);
            EXPECT_TRUE(pair.GuestRead.empty());
            if (c.WrongKey) {
                // The guest is told too, so that it can say so.
                EXPECT_EQ(pair.Guest.Failure(), ChannelFailure::WrongKey);
            }
        }
    }
}

TEST(PskChannel, AMegabyteOfGarbageFailsTheChannelAtOnceAndIsNotHeld) {
    std::mt19937 random(7);
    Bytes garbage(1024 * 1024);
    for (std::uint8_t& byte : garbage) {
        byte = static_cast<std::uint8_t>(random());
    }
    // Garbage that begins like a record of the handshake fails no sooner than it must.
    Bytes recordLike = garbage;
    recordLike[0] = 22;
    recordLike[1] = 3;
    recordLike[2] = 1;
    for (const Bytes* input : {&garbage, &recordLike}) {
        for (const bool open : {false, true}) {
            Pair pair(SecretOf(1), SecretOf(1));
            if (open) {
                pair.Pump();
                ASSERT_EQ(pair.Host.State(), ChannelState::Open);
            }
            const std::size_t heapBefore = mallinfo2().uordblks;
            pair.Host.Feed(*input);
            const std::size_t heapAfter = mallinfo2().uordblks;
            EXPECT_EQ(pair.Host.State(), ChannelState::Failed);
            EXPECT_TRUE(pair.Host.TakePlain().empty());
            // The alert it owes its peer is all it has to say.
            EXPECT_LT(pair.Host.TakeWire().size(), 64U);
            EXPECT_LT(heapAfter, heapBefore + 64 * 1024) << "held what it could not use";
        }
    }
}

TEST(PskChannel, APeerThatSendsMoreThanIsTakenFailsTheChannelInsteadOfGrowingIt) {
    ChannelLimits small;
    small.HeldPlainBytes = 4096;
    PskChannel host(ChannelRole::Host, SecretOf(1), small);
    PskChannel guest(ChannelRole::Guest, SecretOf(1));
    for (int i = 0; i < 4; ++i) {
        host.Feed(guest.TakeWire());
        guest.Feed(host.TakeWire());
    }
    ASSERT_EQ(host.State(), ChannelState::Open);
    const Bytes chunk(1000, 0x5a);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(guest.Write(chunk));
    }
    host.Feed(guest.TakeWire());
    EXPECT_EQ(host.State(), ChannelState::Open);
    ASSERT_TRUE(guest.Write(chunk));
    host.Feed(guest.TakeWire());
    EXPECT_EQ(host.State(), ChannelState::Failed);
    EXPECT_EQ(host.Failure(), ChannelFailure::Protocol);
    EXPECT_EQ(host.TakePlain(), Bytes(4000, 0x5a)) << "what was opened before stays whole";
}

TEST(PskChannel, WritesBeyondTheLimitsAreRefusedAndLeaveTheChannelAsItWas) {
    ChannelLimits small;
    small.HeldPlainBytes = 100;
    small.HeldWireBytes = 200;
    PskChannel host(ChannelRole::Host, SecretOf(1), small);
    PskChannel guest(ChannelRole::Guest, SecretOf(1), small);
    EXPECT_TRUE(guest.Write(Bytes(100, 1)));
    EXPECT_FALSE(guest.Write(Bytes(1, 1)));
    for (int i = 0; i < 4; ++i) {
        host.Feed(guest.TakeWire());
        guest.Feed(host.TakeWire());
    }
    ASSERT_EQ(guest.State(), ChannelState::Open);
    ASSERT_EQ(host.State(), ChannelState::Open);
    EXPECT_EQ(host.TakePlain(), Bytes(100, 1));
    // A record of 80 bytes takes 102 on the wire: a second one would pass 200.
    EXPECT_TRUE(host.Write(Bytes(80, 2)));
    EXPECT_FALSE(host.Write(Bytes(80, 3)));
    EXPECT_EQ(host.State(), ChannelState::Open);
    guest.Feed(host.TakeWire());
    EXPECT_EQ(guest.State(), ChannelState::Open);
    EXPECT_EQ(guest.TakePlain(), Bytes(80, 2));
}

TEST(PskChannel, EachHostingsSecretIsFresh) {
    const std::optional<MatchSecret> first = DrawMatchSecret();
    const std::optional<MatchSecret> second = DrawMatchSecret();
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_NE(*first, MatchSecret{});
}

}  // namespace
}  // namespace zoruka
