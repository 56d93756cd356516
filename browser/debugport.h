#pragma once
// The engine's debugging port listens on the loopback address, which every local user
// can reach. Pavilo binds its own client socket first and, in the moment the engine
// asks to listen, gives the port a socket filter that lets in only packets from that
// socket's address: no other connection is ever taken, not even for a moment.
#include <QtGlobal>

namespace debugport {

// A TCP socket bound to 127.0.0.1 on a free port, not yet connected (never shared with
// another socket's address); its port goes to clientPort. -1 when none can be made.
int BindClient(quint16& clientPort);

// Lets the socket take packets only from 127.0.0.1:clientPort (attached before listen(),
// it holds from the first packet; connections it accepts keep it).
bool AdmitOnly(int fd, quint16 clientPort);
// Lets the socket take no new packets at all, for good; established connections stay.
bool AdmitNone(int fd);

// From then on, a socket of this process that asks to listen on debugPort gets the
// filter for clientPort first (with clientPort 0 it may not listen at all).
void Guard(quint16 debugPort, quint16 clientPort);
// Called before every listen() of the process: false when the socket must not listen
// (it is the debugging port and the filter could not be attached).
bool BeforeListen(int fd);

}
