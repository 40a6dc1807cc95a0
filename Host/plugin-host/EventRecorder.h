// The developer's handler of a plug-in's event, as --call --handle attaches
// it: one native function that records the arguments it is called with
// (those the calling convention passes in registers), lets plugin-host read
// the borrowed ones while it runs, and answers a given value. One recorder for the process: one event is handled per call.
#pragma once

#include <cstdint>
#include <functional>

namespace plugin_host {

struct RecordedEvent {
  uint64_t calls = 0;
  uint64_t general[8] = {};   // the general argument registers of the last call (self first)
  uint64_t floating[8] = {};  // the floating-point ones (a Single in the low half)
};

// The handler's address, to hand to the host.
void *eventRecorder();
// What the handler answers from now on: word in the general result
// register, real bits in the floating-point one.
void answerEvents(uint64_t word, uint64_t realBits);
// What it recorded since the last take.
RecordedEvent takeRecordedEvent();
// Run by the handler on every call, after recording and before answering,
// with what it recorded: arguments lent for the call only (strings) can be
// copied here, while they are alive. Empty: nothing runs.
using DuringEvent = std::function<void(const RecordedEvent &)>;
void duringEvents(DuringEvent f);
// Argument registers of each class the calling convention has.
constexpr int kRecordedGeneral =
#if defined(__x86_64__)
    6;
#else
    8;
#endif
constexpr int kRecordedFloating = 8;

}  // namespace plugin_host
