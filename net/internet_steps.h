#pragma once
// The steps of hosting and of joining a match over the internet, and how each can fail, as the
// hosting and the joining tell them (net/internet_hosting.h, net/internet_joining.h) and the
// dialogs show them. Plain names only, so that the dialogs need none of the libraries behind.

namespace zoruka {

enum class HostingStep {
    Listening,          // the match's port is opened on this machine
    AskingRouter,       // the router is asked to open it to the internet
    CheckingAddress,    // the outside address is checked to be public
    WritingInvitation,  // a fresh secret is drawn and the invitation written
    Waiting,            // waiting for the guest who holds it
};

enum class HostingFailure {
    PortUnusable,      // this machine would not give the port
    NoRouter,          // no router answered
    Refused,           // the router would not open the port
    NotPublic,         // the router's own outside address is not public: carrier-grade NAT
    NoPublicAddress,   // without the router, this machine has no address the internet reaches
    NoSecret,          // the system's generator gave no secret
    PortLost,          // the router stopped renewing the port while hosting
    NoInternetModule,  // the part of the game that plays over the internet could not be loaded
};

enum class JoiningStep {
    ReadingInvitation,  // the pasted text is read
    Connecting,         // the host is called at the invitation's addresses
    Sealing,            // both sides prove they hold the invitation's key
    Greeting,           // the host's link is asked in
};

enum class JoiningFailure {
    NotAnInvitation,   // the text is no invitation
    Damaged,           // the text was cut or changed
    OtherVersion,      // an invitation of another version of the game
    NoAddress,         // the invitation names no address to call
    HostNotAnswering,  // no address of the host answered in time
    WrongKey,          // the host holds another key: the invitation is not this hosting's
    Tampered,          // the sealed bytes were changed on the way
    NotSealed,         // whoever answered does not seal
    NoInternetModule,  // the part of the game that plays over the internet could not be loaded
};

}  // namespace zoruka
