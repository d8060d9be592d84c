// The internet module's entry: the internet services over OpenSSL, miniupnpc, libnatpmp and
// libnice, which the module links and the program does not.

#include <QtGlobal>

#include "net/linked_internet_services.h"

// A C symbol the program looks up by name (CreateInternetServicesSymbol), so in C's form.
// NOLINTNEXTLINE(readability-identifier-naming)
extern "C" Q_DECL_EXPORT zoruka::InternetServices* zoruka_create_internet_services() {
    return zoruka::MakeLinkedInternetServices().release();
}

// The program finds the function by this name; the compiler checks that it has the type the
// program calls it with.
[[maybe_unused]] static constexpr zoruka::CreateInternetServices CreateInternetServicesChecked =
    &zoruka_create_internet_services;
