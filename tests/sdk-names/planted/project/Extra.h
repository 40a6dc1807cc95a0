// A project header the planted rb_plugin.h includes (a fault of its own).
#pragma once

inline bool IsExtra() { return true; }
