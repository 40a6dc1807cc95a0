// The hidden shared property "Debugging" carried by every module the layer
// builds: one static record, read and set through the debugging flag.
#include "rbDebug.h"
#include "rbclassutil.h"

namespace {

REALattribute gHiddenAttribute[] = {{"Hidden", ""}};

// Shared, public, read-write Boolean; the host calls the accessors as
// bool(void) and void(bool), the signatures DebuggingGetter/Setter have.
REALproperty gDebuggingProperty = {
    nullptr,
    "Debugging",
    "Boolean",
    0x26,
    reinterpret_cast<REALproc>(&DebuggingGetter),
    reinterpret_cast<REALproc>(&DebuggingSetter),
    0,
    nullptr,
    0,
    nullptr,
    sizeof gHiddenAttribute / sizeof gHiddenAttribute[0],
    gHiddenAttribute,
};

}  // namespace

REALproperty *DebuggingProperty() { return &gDebuggingProperty; }
