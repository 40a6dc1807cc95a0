// The developer's handler of a plug-in's event, as --call --handle attaches
// it: one native function that records the arguments it is called with
// (those the calling convention passes in registers) and answers a given
// value. One recorder for the process: one event is handled per call.
#pragma once

#include <cstdint>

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
// Argument registers of each class the calling convention has.
constexpr int kRecordedGeneral =
#if defined(__x86_64__)
    6;
#else
    8;
#endif
constexpr int kRecordedFloating = 8;

}  // namespace plugin_host
