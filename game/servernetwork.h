#ifndef ZENDRIK_SERVERNETWORK_H
#define ZENDRIK_SERVERNETWORK_H

namespace Zendrik {

// Room for a networked game; this one runs locally and sends nothing.
class ServerNetwork {};

}  // namespace Zendrik

#endif
