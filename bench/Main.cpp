// The benchmark program: the library started in the stand-in host, every
// benchmark of the run, then one table. Started with kHostPathFlag it is
// the child that measures the host path of the arrays.
#include <cstring>

#include "ArrayBench.h"
#include "REALexports.h"
#include "REALplugin.h"
#include "StandinHost.h"
#include "StartupBench.h"
#include "Table.h"
#include "TextBench.h"

int main(int argc, char **argv) {
  if (argc > 1 && std::strcmp(argv[1], zkv_bench::kHostPathFlag) == 0) {
    argv[1] = argv[0];
    return zkv_bench::RunAsHostPathChild(argc - 1, argv + 1);
  }
  const zkv_bench::Times hostPath = zkv_bench::RunHostPathChild(argc, argv);
  standin::Host::instance().reset(standin::HostConfig());
  REALPluginMain(&standin::Host::resolve);
  zkv_bench::AddTextBenchmarks();
  zkv_bench::AddArrayBenchmarks("direct");
  zkv_bench::AddArrayRows();
  zkv_bench::AddStartupBenchmarks(ZKV_PLUGIN_LIBRARY);  // last: it resets the host
  return zkv_bench::RunAndPrint(argc, argv, hostPath);
}
