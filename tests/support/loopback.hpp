// Ports on 127.0.0.1 for the servers the tests start there (cupsd, Radicale).
#pragma once

namespace cardoro::testing {

// A loopback port that nothing listens on now; throws when none can be had.
int free_loopback_port();

// Whether something accepts a connection on the loopback port now.
bool accepts_connections(int port);

}  // namespace cardoro::testing
