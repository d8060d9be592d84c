#include "seal/psk_channel.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace zoruka {

namespace {

// Both sides name the key alike: there is one key per match, so the name tells nothing.
constexpr std::string_view KeyIdentity = "zoruka match";
// TLS_AES_128_GCM_SHA256, the suite the key is bound to; ChaCha20 shares its hash.
constexpr std::array<unsigned char, 2> KeySuite = {0x13, 0x01};
constexpr const char* Suites = "TLS_AES_128_GCM_SHA256:TLS_CHACHA20_POLY1305_SHA256";
// The peer's bytes go to OpenSSL in pieces no larger than a record, so that whatever a peer
// sends, the memory buffer holds at most one record besides what was already opened.
constexpr std::size_t FeedPiece = std::size_t{16} * 1024 + 512;
// What a sealed record holds at most, and what it adds: its header, its type and its tag.
constexpr std::size_t RecordPlainBytes = std::size_t{16} * 1024;
constexpr std::size_t RecordOverhead = 5 + 1 + 16;

SSL_SESSION* KeySession(SSL* ssl, const MatchSecret& secret) {
    const SSL_CIPHER* suite = SSL_CIPHER_find(ssl, KeySuite.data());
    SSL_SESSION* session = SSL_SESSION_new();
    if (suite == nullptr || session == nullptr ||
        SSL_SESSION_set1_master_key(session, secret.Bytes.data(), secret.Bytes.size()) != 1 ||
        SSL_SESSION_set_cipher(session, suite) != 1 ||
        SSL_SESSION_set_protocol_version(session, TLS1_3_VERSION) != 1) {
        SSL_SESSION_free(session);
        return nullptr;
    }
    return session;
}

SSL_CTX* NewContext(ChannelRole role) {
    SSL_CTX* context =
        SSL_CTX_new(role == ChannelRole::Guest ? TLS_client_method() : TLS_server_method());
    if (context == nullptr) {
        return nullptr;
    }
    SSL_CTX_set_min_proto_version(context, TLS1_3_VERSION);
    SSL_CTX_set_max_proto_version(context, TLS1_3_VERSION);
    // Every connection proves the invitation's key afresh and agrees on new keys by
    // Diffie-Hellman: no tickets to resume from, no early data that could be replayed, and
    // never a key exchange by the pre-shared key alone (OpenSSL offers that only when asked).
    SSL_CTX_set_options(context, SSL_OP_NO_TICKET);
    SSL_CTX_set_num_tickets(context, 0);
    SSL_CTX_set_max_early_data(context, 0);
    SSL_CTX_set_session_cache_mode(context, SSL_SESS_CACHE_OFF);
    if (SSL_CTX_set_ciphersuites(context, Suites) != 1 ||
        SSL_CTX_set1_groups_list(context, "X25519:P-256") != 1) {
        SSL_CTX_free(context);
        return nullptr;
    }
    return context;
}

}  // namespace

// OpenSSL's two key callbacks, which read the channel's secret.
struct PskChannelKeys {
    static PskChannel* Channel(SSL* ssl) { return static_cast<PskChannel*>(SSL_get_app_data(ssl)); }

    // The guest offers the key for a suite of its hash, and for no other.
    static int Offer(SSL* ssl, const EVP_MD* hash, const unsigned char** identity,
                     std::size_t* identityLength, SSL_SESSION** session) {
        *session = nullptr;
        SSL_SESSION* key = KeySession(ssl, Channel(ssl)->secret_);
        if (key == nullptr) {
            return 0;
        }
        if (hash != nullptr &&
            hash != SSL_CIPHER_get_handshake_digest(SSL_SESSION_get0_cipher(key))) {
            SSL_SESSION_free(key);
            return 1;
        }
        *identity = reinterpret_cast<const unsigned char*>(KeyIdentity.data());
        *identityLength = KeyIdentity.size();
        *session = key;
        return 1;
    }

    // The host knows the one identity; under any other it has no key, and as it has no
    // certificate either, the handshake fails.
    static int Find(SSL* ssl, const unsigned char* identity, std::size_t identityLength,
                    SSL_SESSION** session) {
        *session = nullptr;
        const std::string_view offered(reinterpret_cast<const char*>(identity), identityLength);
        if (offered != KeyIdentity) {
            return 1;
        }
        *session = KeySession(ssl, Channel(ssl)->secret_);
        return *session == nullptr ? 0 : 1;
    }
};

PskChannel::PskChannel(ChannelRole role, const MatchSecret& secret, const ChannelLimits& limits)
    : secret_(secret), limits_(limits) {
    SSL_CTX* context = NewContext(role);
    if (context != nullptr) {
        if (role == ChannelRole::Guest) {
            SSL_CTX_set_psk_use_session_callback(context, &PskChannelKeys::Offer);
        } else {
            SSL_CTX_set_psk_find_session_callback(context, &PskChannelKeys::Find);
        }
        ssl_ = SSL_new(context);
        // The handle keeps its own reference to the context.
        SSL_CTX_free(context);
    }
    BIO* in = ssl_ == nullptr ? nullptr : BIO_new(BIO_s_mem());
    BIO* out = in == nullptr ? nullptr : BIO_new(BIO_s_mem());
    if (out == nullptr) {
        BIO_free(in);
        Fail(ChannelFailure::Protocol);
        return;
    }
    // An empty memory buffer means "no bytes yet", never the end of the stream.
    BIO_set_mem_eof_return(in, -1);
    BIO_set_mem_eof_return(out, -1);
    SSL_set_bio(ssl_, in, out);
    SSL_set_app_data(ssl_, this);
    if (role == ChannelRole::Guest) {
        SSL_set_connect_state(ssl_);
    } else {
        SSL_set_accept_state(ssl_);
    }
    Drive();
}

PskChannel::~PskChannel() {
    SSL_free(ssl_);
    OPENSSL_cleanse(secret_.Bytes.data(), secret_.Bytes.size());
}

void PskChannel::Feed(std::span<const std::uint8_t> wire) {
    while (!wire.empty() && state_ != ChannelState::Failed) {
        const std::size_t piece = std::min(wire.size(), FeedPiece);
        if (BIO_write(SSL_get_rbio(ssl_), wire.data(), static_cast<int>(piece)) !=
            static_cast<int>(piece)) {
            Fail(ChannelFailure::Protocol);
            return;
        }
        wire = wire.subspan(piece);
        Drive();
    }
}

bool PskChannel::Write(std::span<const std::uint8_t> plain) {
    if (state_ == ChannelState::Failed) {
        return false;
    }
    if (state_ == ChannelState::Handshaking) {
        if (heldPlainOut_.size() + plain.size() > limits_.HeldPlainBytes) {
            return false;
        }
        heldPlainOut_.insert(heldPlainOut_.end(), plain.begin(), plain.end());
        return true;
    }
    if (plain.empty()) {
        return true;
    }
    const std::size_t sealed =
        plain.size() + (plain.size() / RecordPlainBytes + 1) * RecordOverhead;
    if (WireHeld() + sealed > limits_.HeldWireBytes) {
        return false;
    }
    ERR_clear_error();
    std::size_t written = 0;
    if (SSL_write_ex(ssl_, plain.data(), plain.size(), &written) != 1 || written != plain.size()) {
        Fail(FailureOfLastError());
        return false;
    }
    return true;
}

std::vector<std::uint8_t> PskChannel::TakeWire() {
    std::vector<std::uint8_t> wire(WireHeld());
    if (!wire.empty()) {
        const int read = BIO_read(SSL_get_wbio(ssl_), wire.data(), static_cast<int>(wire.size()));
        wire.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
    }
    return wire;
}

std::vector<std::uint8_t> PskChannel::TakePlain() {
    std::vector<std::uint8_t> plain;
    plain.swap(plainIn_);
    return plain;
}

std::size_t PskChannel::WireHeld() const {
    return ssl_ == nullptr ? 0 : BIO_ctrl_pending(SSL_get_wbio(ssl_));
}

void PskChannel::Drive() {
    ERR_clear_error();
    if (state_ == ChannelState::Handshaking) {
        const int done = SSL_do_handshake(ssl_);
        if (done != 1) {
            if (SSL_get_error(ssl_, done) != SSL_ERROR_WANT_READ) {
                Fail(FailureOfLastError());
            }
            return;
        }
        state_ = ChannelState::Open;
        OpenHeldPlain();
    }
    std::array<std::uint8_t, 4096> piece{};
    while (state_ == ChannelState::Open) {
        std::size_t read = 0;
        if (SSL_read_ex(ssl_, piece.data(), piece.size(), &read) != 1) {
            const int error = SSL_get_error(ssl_, 0);
            if (error == SSL_ERROR_WANT_READ) {
                return;
            }
            // A peer of this game never ends the sealed stream itself (the link says goodbye
            // inside it), so a close alert is as foreign as any other.
            Fail(error == SSL_ERROR_ZERO_RETURN ? ChannelFailure::Protocol : FailureOfLastError());
            return;
        }
        if (plainIn_.size() + read > limits_.HeldPlainBytes) {
            Fail(ChannelFailure::Protocol);
            return;
        }
        plainIn_.insert(plainIn_.end(), piece.begin(), piece.begin() + static_cast<long>(read));
    }
}

void PskChannel::OpenHeldPlain() {
    std::vector<std::uint8_t> held;
    held.swap(heldPlainOut_);
    Write(held);
}

ChannelFailure PskChannel::FailureOfLastError() const {
    switch (ERR_GET_REASON(ERR_peek_last_error())) {
        case SSL_R_BINDER_DOES_NOT_VERIFY:
            // The host could not verify the guest's proof of the key.
            return ChannelFailure::WrongKey;
        case SSL_R_SSLV3_ALERT_ILLEGAL_PARAMETER:
        case SSL_R_TLSV1_ALERT_DECRYPT_ERROR:
            // The host's answer to the guest's hello was that alert: the proof did not verify.
            return SSL_get_state(ssl_) == TLS_ST_CW_CLNT_HELLO ? ChannelFailure::WrongKey
                                                               : ChannelFailure::Protocol;
        case SSL_R_DECRYPTION_FAILED_OR_BAD_RECORD_MAC:
        case SSL_R_SSLV3_ALERT_BAD_RECORD_MAC:
            return ChannelFailure::Tampered;
        default:
            return ChannelFailure::Protocol;
    }
}

void PskChannel::Fail(ChannelFailure why) {
    state_ = ChannelState::Failed;
    failure_ = why;
    heldPlainOut_.clear();
    ERR_clear_error();
}

}  // namespace zoruka
