// The folder-item lookups' first call from many threads at once: a thread
// that sees the lookup made must also see what it found, so every call goes
// to the host's global method and none falls back to the constructor (which
// would also turn path mode 0 into 3).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "PluginFixture.h"
#include "rbGetFolderItem.h"

namespace zkv_test {
namespace {

constexpr int kThreads = 8;
constexpr int kRounds = 200;

class FolderItemLookupTest : public PluginTest {};

TEST_F(FolderItemLookupTest, FirstCallsFromManyThreadsAllReachTheHostsGlobal) {
  REALstring path = host.makeString("/tmp/zkv lookup", kREALTextEncodingUTF8);
  for (int round = 0; round < kRounds; ++round) {
    ForgetFolderItemLookups();
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&] {
        ready.fetch_add(1);
        while (ready.load() < kThreads) {
        }
        if (REALfolderItem item = rbGetFolderItem(path, 0)) REALUnlockObject(item);
      });
    }
    for (std::thread &t : threads) t.join();
  }
  size_t viaGlobal = 0;
  for (const standin::FolderItemCall &call : host.folderItemCalls()) {
    EXPECT_EQ(call.via, standin::FolderItemCall::Via::GetFolderItem) << "fell back to a constructor";
    EXPECT_EQ(call.pathMode, 0);
    if (call.via == standin::FolderItemCall::Via::GetFolderItem) ++viaGlobal;
  }
  EXPECT_EQ(viaGlobal, static_cast<size_t>(kThreads * kRounds));
  REALUnlockString(path);
}

}  // namespace
}  // namespace zkv_test
