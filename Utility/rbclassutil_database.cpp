// Database plug-ins: unlike every other record, a faulty one is refused.
#include <cstdint>

#include "rbDebug.h"
#include "rbclassutil.h"

void MyREALRegisterDBCursor(REALdbCursorDefinition *definition) {
  // The null test comes first, so closeCursor is read only from a given record; both cases log the
  // same line, and the host never sees the record.
  if (!definition || !definition->closeCursor) {
    LogMessage("Error: closeCursor is nil");
    return;
  }
  if (definition->version != kCurrentREALControlVersion) {
    LogMessage("Error: REALdbCursorDefinition.version is out of range", static_cast<uint32_t>(definition->version));
    return;
  }
  REALRegisterDBCursor(definition);
}

void MyREALRegisterDBEngine(REALdbEngineDefinition *definition) {
  if (!definition || !definition->closeDatabase) {
    LogMessage("Error: REALdbEngineDefinition.closeDatabase is nil");
    return;
  }
  // Versions 1 and 2 both pass here, while 0 or 3 is logged and refused before the host is called.
  if (definition->version != 1 && definition->version != 2) {
    LogMessage("Error: REALdbEngineDefinition.version is out of range", static_cast<uint32_t>(definition->version));
    return;
  }
  REALRegisterDBEngine(definition);
}
