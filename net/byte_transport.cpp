/*
 * Defines the abstract transport's destructor, which does nothing beyond the default.
 */
#include "net/byte_transport.h"

namespace zoruka {

ByteTransport::~ByteTransport() = default;

}  // namespace zoruka
