#pragma once
// What must hold whatever text is pasted as an invitation or a reply and whatever bytes a sealed
// channel is fed: the fuzzers' checks, and the replay of their corpus in the normal build. Each
// returns what went wrong, or an empty text.

#include <cstdint>
#include <span>
#include <string>

namespace zoruka {

// The bytes as a pasted invitation, and as a pasted reply: what decodes spells back to the very
// same text. The bytes are also taken as the layout inside an invitation and inside a reply,
// spelt with its mark and a check value that holds, so that the reading of the layout is
// reached by more than the one input in four billion whose check happens to hold.
std::string CheckInvitationText(std::span<const std::uint8_t> input);

// The first byte picks the channel fed (0: a host before its guest's hello, 1: a guest that sent
// its hello, 2: a host whose handshake is done), the second the size of the pieces it is fed in;
// the rest is what it is fed. Without the key nothing is ever opened, whatever arrives.
std::string CheckChannelInput(std::span<const std::uint8_t> input);

}  // namespace zoruka
