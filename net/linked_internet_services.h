#pragma once
// The internet services over the libraries linked in with them (net/internet_services.h): what
// the internet module hands the program, and what the tests that need the real thing use
// directly.

#include <memory>

#include "net/internet_services.h"

namespace zoruka {

std::unique_ptr<InternetServices> MakeLinkedInternetServices();

}  // namespace zoruka
