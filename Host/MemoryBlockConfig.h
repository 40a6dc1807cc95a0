// The memory blocks area's configuration block. Part of HostConfig; read
// only by the memory blocks area (MemoryBlock.cpp).
#pragma once

namespace standin {

struct MemoryBlockConfig {
  // What "Constructor(bytes as Integer)" of MemoryBlock does.
  enum class MemoryBlockConstructor { Normal, Smaller, Raise };
  MemoryBlockConstructor memoryBlockConstructor = MemoryBlockConstructor::Normal;
};

}  // namespace standin
