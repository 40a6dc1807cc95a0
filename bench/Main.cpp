// The benchmark program: the library started in the stand-in host, every
// benchmark of the run, then one table.
#include "REALplugin.h"
#include "StandinHost.h"
#include "StartupBench.h"
#include "Table.h"
#include "TextBench.h"

int main(int argc, char **argv) {
  standin::Host::instance().reset(standin::HostConfig());
  REALPluginMain(&standin::Host::resolve);
  zkv_bench::AddTextBenchmarks();
  zkv_bench::AddStartupBenchmarks(ZKV_PLUGIN_LIBRARY);  // last: it resets the host
  return zkv_bench::RunAndPrint(argc, argv);
}
