#include "ApiReport.h"

#include <cstdio>
#include <sstream>

#include "Plural.h"
#include "REALaccessors.h"

namespace plugin_host {
namespace {

using nlohmann::json;
using What = standin::Registration::What;

std::string text(const char *s) { return s ? s : "(null)"; }
// An optional field: null when the record has none.
json nullable(const char *s) { return s ? json(s) : json(nullptr); }

std::string hex(uint32_t flags) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%X", flags);
  return buffer;
}

// Each list is read only when both its pointer and its count are set.
template <typename T, typename F>
json list(const T *items, size_t count, F &&each) {
  json out = json::array();
  if (!items) return out;
  for (size_t i = 0; i < count; ++i) out.push_back(each(items[i]));
  return out;
}

json attributes(const REALattribute *a, size_t n) {
  return list(a, n, [](const REALattribute &x) { return json{{"name", text(x.mName)}, {"value", text(x.mValue)}}; });
}

std::string access(const REALproperty &p) {
  if (!p.getter && !p.setter) return "no access";
  std::string kind = p.getter && p.setter ? "read-write" : p.getter ? "read-only" : "write-only";
  REALproc any = p.getter ? p.getter : p.setter;
  return kind + (IsStandardAccessor(any) ? ", standard" : ", custom");
}

json properties(const REALproperty *p, size_t n) {
  return list(p, n, [](const REALproperty &x) {
    return json{{"name", text(x.name)},   {"type", text(x.type)},         {"access", access(x)},
                {"offset", x.param},      {"flags", hex(x.flags)},        {"group", nullable(x.group)},
                {"attributes", attributes(x.attributes, x.attributeCount)}};
  });
}

json methods(const REALmethodDefinition *m, size_t n) {
  return list(m, n, [](const REALmethodDefinition &x) {
    return json{{"declaration", text(x.declaration)},
                {"flags", hex(x.mFlags)},
                {"hasSetter", x.setterFunction != nullptr},
                {"attributes", attributes(x.attributes, x.attributeCount)}};
  });
}

json events(const REALevent *e, size_t n) {
  return list(e, n, [](const REALevent &x) { return json{{"declaration", text(x.declaration)}}; });
}

json constants(const REALconstant *c, size_t n) {
  return list(c, n, [](const REALconstant &x) { return json{{"declaration", text(x.declaration)}}; });
}

json classJson(const REALclassDefinition &d, const char *kind) {
  return json{{"kind", kind},
              {"name", text(d.name)},
              {"super", d.superName ? json(d.superName) : json(nullptr)},
              {"dataSize", d.dataSize},
              {"flags", hex(d.mFlags)},
              {"properties", properties(d.properties, d.propertyCount)},
              {"methods", methods(d.methods, d.methodCount)},
              {"sharedProperties", properties(d.sharedProperties, d.sharedPropertyCount)},
              {"sharedMethods", methods(d.sharedMethods, d.sharedMethodCount)},
              {"events", events(d.events, d.eventCount)},
              {"constants", constants(d.constants, d.constantCount)},
              {"attributes", attributes(d.attributes, d.attributeCount)}};
}

json moduleJson(const REALmoduleDefinition &d) {
  return json{{"kind", "module"},
              {"name", text(d.name)},
              {"flags", hex(d.flags)},
              {"methods", methods(d.methods, d.methodCount)},
              {"properties", properties(d.properties, d.propertyCount)},
              {"constants", constants(d.constants, d.constantCount)},
              {"attributes", attributes(d.attributes, d.attributeCount)}};
}

json controlJson(const REALcontrol &d) {
  return json{{"kind", "control"},
              {"name", text(d.name)},
              {"dataSize", d.dataSize},
              {"flags", hex(d.flags)},
              {"properties", properties(d.properties, d.propertyCount)},
              {"methods", methods(d.methods, d.methodCount)},
              {"sharedMethods", methods(d.sharedMethods, d.sharedMethodCount)},
              {"events", events(d.events, d.eventCount)},
              {"constants", constants(d.constants, d.constantCount)},
              {"attributes", attributes(d.attributes, d.attributeCount)}};
}

// The handlers a database record provides, by field name.
template <size_t N>
json handlers(const std::pair<const char *, const void *> (&fields)[N]) {
  json out = json::array();
  for (const auto &[name, handler] : fields)
    if (handler) out.push_back(name);
  return out;
}

json engineJson(const REALdbEngineDefinition &d) {
  const std::pair<const char *, const void *> fields[] = {
      {"closeDatabase", reinterpret_cast<const void *>(d.closeDatabase)},
      {"getTableSchemaCursor", reinterpret_cast<const void *>(d.getTableSchemaCursor)},
      {"getFieldSchemaCursor", reinterpret_cast<const void *>(d.getFieldSchemaCursor)},
      {"directSQLSelect", reinterpret_cast<const void *>(d.directSQLSelect)},
      {"directSQLExecute", reinterpret_cast<const void *>(d.directSQLExecute)},
      {"createTable", reinterpret_cast<const void *>(d.createTable)},
      {"addTableRecord", reinterpret_cast<const void *>(d.addTableRecord)},
      {"SelectSQL", reinterpret_cast<const void *>(d.SelectSQL)},
      {"updateFields", reinterpret_cast<const void *>(d.updateFields)},
      {"addTableColumn", reinterpret_cast<const void *>(d.addTableColumn)},
      {"getDatabaseIndexes", reinterpret_cast<const void *>(d.getDatabaseIndexes)},
      {"getLastErrorCode", reinterpret_cast<const void *>(d.getLastErrorCode)},
      {"getLastErrorString", reinterpret_cast<const void *>(d.getLastErrorString)},
      {"commit", reinterpret_cast<const void *>(d.commit)},
      {"rollback", reinterpret_cast<const void *>(d.rollback)},
      {"BeginTransaction", reinterpret_cast<const void *>(d.BeginTransaction)},
      {"getSupportedTypes", reinterpret_cast<const void *>(d.getSupportedTypes)},
      {"dropTable", reinterpret_cast<const void *>(d.dropTable)},
      {"dropColumn", reinterpret_cast<const void *>(d.dropColumn)},
      {"alterTableName", reinterpret_cast<const void *>(d.alterTableName)},
      {"alterColumnName", reinterpret_cast<const void *>(d.alterColumnName)},
      {"alterColumnType", reinterpret_cast<const void *>(d.alterColumnType)},
      {"alterColumnConstraint", reinterpret_cast<const void *>(d.alterColumnConstraint)},
      {"PrepareStatement", reinterpret_cast<const void *>(d.PrepareStatement)},
      {"ExecuteSQL", reinterpret_cast<const void *>(d.ExecuteSQL)},
  };
  return json{{"kind", "dbEngine"}, {"flags", hex(d.flags1)}, {"handlers", handlers(fields)}};
}

json cursorJson(const REALdbCursorDefinition &d) {
  const std::pair<const char *, const void *> fields[] = {
      {"closeCursor", reinterpret_cast<const void *>(d.closeCursor)},
      {"cursorColumnCount", reinterpret_cast<const void *>(d.cursorColumnCount)},
      {"cursorColumnName", reinterpret_cast<const void *>(d.cursorColumnName)},
      {"cursorRowCount", reinterpret_cast<const void *>(d.cursorRowCount)},
      {"cursorColumnValue", reinterpret_cast<const void *>(d.cursorColumnValue)},
      {"cursorReleaseValue", reinterpret_cast<const void *>(d.cursorReleaseValue)},
      {"cursorNextRow", reinterpret_cast<const void *>(d.cursorNextRow)},
      {"cursorDelete", reinterpret_cast<const void *>(d.cursorDelete)},
      {"cursorDeleteAll", reinterpret_cast<const void *>(d.cursorDeleteAll)},
      {"cursorFieldKey", reinterpret_cast<const void *>(d.cursorFieldKey)},
      {"cursorUpdate", reinterpret_cast<const void *>(d.cursorUpdate)},
      {"cursorEdit", reinterpret_cast<const void *>(d.cursorEdit)},
      {"cursorPrevRow", reinterpret_cast<const void *>(d.cursorPrevRow)},
      {"cursorFirstRow", reinterpret_cast<const void *>(d.cursorFirstRow)},
      {"cursorLastRow", reinterpret_cast<const void *>(d.cursorLastRow)},
      {"cursorColumnType", reinterpret_cast<const void *>(d.cursorColumnType)},
      {"CursorIsBOF", reinterpret_cast<const void *>(d.CursorIsBOF)},
      {"CursorIsEOF", reinterpret_cast<const void *>(d.CursorIsEOF)},
  };
  return json{{"kind", "dbCursor"}, {"handlers", handlers(fields)}};
}

json registrationJson(const standin::Registration &r) {
  json out;
  switch (r.what) {
    case What::Class: out = classJson(*static_cast<const REALclassDefinition *>(r.record), "class"); break;
    case What::ClassExtension:
      out = classJson(*static_cast<const REALclassDefinition *>(r.record), "classExtension");
      break;
    case What::Module: out = moduleJson(*static_cast<const REALmoduleDefinition *>(r.record)); break;
    case What::Method: {
      const auto &m = *static_cast<const REALmethodDefinition *>(r.record);
      out = json{{"kind", "method"}, {"declaration", text(m.declaration)}, {"flags", hex(m.mFlags)},
                 {"attributes", attributes(m.attributes, m.attributeCount)}};
      break;
    }
    case What::Interface: {
      const auto &d = *static_cast<const REALinterfaceDefinition *>(r.record);
      out = json{{"kind", "interface"}, {"name", text(d.name)}, {"methods", methods(d.methods, d.methodCount)}};
      break;
    }
    case What::Control: out = controlJson(*static_cast<const REALcontrol *>(r.record)); break;
    case What::DBCursor: out = cursorJson(*static_cast<const REALdbCursorDefinition *>(r.record)); break;
    case What::DBEngine: out = engineJson(*static_cast<const REALdbEngineDefinition *>(r.record)); break;
    case What::PluginVersion: out = json{{"kind", "pluginVersion"}}; break;
  }
  out["version"] = r.versionReceived;
  return out;
}

// --- Text rendering ---

void line(std::ostringstream &out, int depth, const std::string &s) { out << std::string(2 * depth, ' ') << s << '\n'; }

void attributesText(std::ostringstream &out, int depth, const json &a) {
  for (const json &x : a) {
    std::string value = x["value"].get<std::string>();
    line(out, depth, "attribute " + x["name"].get<std::string>() + (value.empty() ? "" : " = " + value));
  }
}

void propertiesText(std::ostringstream &out, int depth, const json &list, const char *label) {
  for (const json &p : list) {
    line(out, depth,
         std::string(label) + " " + p["name"].get<std::string>() + " as " + p["type"].get<std::string>() + " (" +
             p["access"].get<std::string>() + ", offset " + std::to_string(p["offset"].get<intptr_t>()) + ", flags " +
             p["flags"].get<std::string>() + ")");
    attributesText(out, depth + 1, p["attributes"]);
  }
}

void methodsText(std::ostringstream &out, int depth, const json &list, const char *label) {
  for (const json &m : list) {
    line(out, depth,
         std::string(label) + " " + m["declaration"].get<std::string>() + " (flags " + m["flags"].get<std::string>() +
             (m["hasSetter"].get<bool>() ? ", with setter" : "") + ")");
    attributesText(out, depth + 1, m["attributes"]);
  }
}

void membersText(std::ostringstream &out, const json &r) {
  auto has = [&](const char *key) { return r.contains(key); };
  if (has("properties")) propertiesText(out, 2, r["properties"], "property");
  if (has("sharedProperties")) propertiesText(out, 2, r["sharedProperties"], "shared property");
  if (has("methods")) methodsText(out, 2, r["methods"], "method");
  if (has("sharedMethods")) methodsText(out, 2, r["sharedMethods"], "shared method");
  if (has("events"))
    for (const json &e : r["events"]) line(out, 2, "event " + e["declaration"].get<std::string>());
  if (has("constants"))
    for (const json &c : r["constants"]) line(out, 2, "constant " + c["declaration"].get<std::string>());
  if (has("attributes")) attributesText(out, 2, r["attributes"]);
}

std::string headingOf(const json &r) {
  std::string kind = r["kind"];
  std::string version = "record version " + std::to_string(r["version"].get<int32_t>());
  if (kind == "class") {
    std::string super = r["super"].is_null() ? "" : " inherits " + r["super"].get<std::string>();
    return "class " + r["name"].get<std::string>() + super + " (data size " +
           std::to_string(r["dataSize"].get<size_t>()) + ", flags " + r["flags"].get<std::string>() + ", " + version + ")";
  }
  if (kind == "classExtension")
    return "class extension of " + r["name"].get<std::string>() + " (flags " + r["flags"].get<std::string>() + ", " +
           version + ")";
  if (kind == "module")
    return "module " + r["name"].get<std::string>() + " (flags " + r["flags"].get<std::string>() + ", " + version + ")";
  if (kind == "method")
    return "global method " + r["declaration"].get<std::string>() + " (flags " + r["flags"].get<std::string>() + ")";
  if (kind == "interface") return "interface " + r["name"].get<std::string>() + " (" + version + ")";
  if (kind == "control")
    return "control " + r["name"].get<std::string>() + " (data size " + std::to_string(r["dataSize"].get<size_t>()) +
           ", flags " + r["flags"].get<std::string>() + ", " + version + ")";
  if (kind == "dbEngine" || kind == "dbCursor") {
    std::string handlers;
    for (const json &h : r["handlers"]) handlers += (handlers.empty() ? "" : ", ") + h.get<std::string>();
    return std::string(kind == "dbEngine" ? "database engine" : "database cursor") + " (" + version +
           (r.contains("flags") ? ", flags " + r["flags"].get<std::string>() : "") + ", " +
           counted(r["handlers"].size(), "handler", "handlers") + (handlers.empty() ? "" : ": " + handlers) + ")";
  }
  return kind + " (" + version + ")";
}

}  // namespace

json exceptionJson(const std::optional<standin::RaisedException> &e) {
  if (!e) return nullptr;
  return json{{"class", e->className}, {"message", e->message}, {"errorNumber", e->errorNumber}};
}

std::string exceptionText(const json &e) {
  return e["class"].get<std::string>() + ": " + json(e["message"]).dump(-1, ' ', false, json::error_handler_t::replace) +
         " (error number " + std::to_string(e["errorNumber"].get<int64_t>()) + ")";
}

json toJson(const RunReport &report) {
  json registered = json::array();
  for (const standin::Registration &r : report.registrations)
    if (r.what != What::PluginVersion) registered.push_back(registrationJson(r));
  return json{{"plugin", report.plugin},
              {"hostVersion", report.hostVersion},
              {"inRuntime", report.inRuntime},
              {"recordVersion", report.recordVersion},
              {"log", report.log},
              {"stdout", report.output},
              {"registered", registered},
              {"violations", report.violations},
              {"missingEntries", report.missingEntries},
              {"pendingException", exceptionJson(report.pendingException)}};
}

std::string toText(const json &d) {
  std::ostringstream out;
  char version[32];
  std::snprintf(version, sizeof version, "%.2f", d["hostVersion"].get<double>());
  line(out, 0, "Plug-in: " + d["plugin"].get<std::string>());
  line(out, 0, std::string("Host version: ") + version + (d["inRuntime"].get<bool>() ? " (in runtime)" : " (IDE)"));
  line(out, 0, "Record version: " + std::to_string(d["recordVersion"].get<int32_t>()));
  line(out, 0, "");
  line(out, 0, "Start-up log (standard error, " + counted(d["log"].size(), "line", "lines") + "):");
  for (const json &l : d["log"]) line(out, 1, l.get<std::string>());
  if (!d["stdout"].empty()) {
    line(out, 0, "Start-up standard output (" + counted(d["stdout"].size(), "line", "lines") + "):");
    for (const json &l : d["stdout"]) line(out, 1, l.get<std::string>());
  }
  line(out, 0, "Pending exception: " +
                   (d["pendingException"].is_null() ? std::string("none") : exceptionText(d["pendingException"])));
  line(out, 0, "");
  line(out, 0, "Registered API (" + counted(d["registered"].size(), "entry", "entries") + "):");
  for (const json &r : d["registered"]) {
    line(out, 1, headingOf(r));
    membersText(out, r);
  }
  line(out, 0, "");
  line(out, 0, "Host violations (" + std::to_string(d["violations"].size()) + "):");
  for (const json &v : d["violations"]) line(out, 1, v.get<std::string>());
  return out.str();
}

}  // namespace plugin_host
