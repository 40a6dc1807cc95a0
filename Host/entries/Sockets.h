// Host entries of the family "Sockets": every name the SDK's Linux glue asks for
// in it, with the C type the glue calls it as.
//
//   X(Name, Status, CType, AltCType)
//
// Status: Answered (the host has the entry, with exactly CType), Headless
// (deliberately unanswered: a headless host has no drawing, pictures,
// sockets, windows or IDE dialogs), Later (not answered yet). AltCType is
// the second type the glue casts the same answer to, or none.
#pragma once

#define ZKV_SOCKET_ENTRIES(X) \
  X(PluginMarkSocketUsage, Headless, void (*)(void), none) \
  X(SocketWrite, Headless, void (*)(REALsocket, REALstring), none) \
  X(pluginSocketListen, Headless, void (*)(REALsocket), none) \
  X(pluginSocketLookahead, Headless, REALstring(*)(REALsocket, int), none) \
  X(pluginSocketRead, Headless, REALstring(*)(REALsocket, int), none) \
  X(pluginSocketReadAll, Headless, REALstring(*)(REALsocket), none) \
  X(socketClose, Headless, void (*)(REALsocket), none) \
  X(socketDirectConnect, Headless, void (*)(REALsocket, REALstring, int), none) \
  X(socketGetEvents, Headless, int (*)(REALsocket, int), none) \
  X(socketLastErrorCode, Headless, int (*)(REALsocket, int), none) \
  X(socketLocalAddressGetter, Headless, REALstring (*)(REALsocket), none) \
  X(socketPoll, Headless, void (*)(REALsocket), none)
