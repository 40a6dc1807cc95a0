// Many threads call every registered handler at once through the stand-in
// host, starting cold (no lookup cached yet, nothing called before), while
// another thread switches the hidden Debugging property on and off. Every
// call gives what the same call gives on one thread; ThreadSanitizer (the
// tsan tree) sees no race; nothing leaks.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <set>
#include <thread>

#include "HostEntries.h"
#include "PluginFixture.h"
#include "RegisteredApi.h"

namespace zkv_test {
namespace {

using zkv_api::Kind;

constexpr int kThreads = 8;
constexpr int kPasses = 40;

// Handlers whose answers depend on more than their arguments: the heap's
// figures, and file copies that touch the file system.
bool Deterministic(const zkv_api::Method &m) { return m.owner != "MemoryStatisticsZKV" && m.owner != "CopyFileZKV"; }

// One call with fixed arguments, rendered as text: the answer, the byref
// slots afterwards, and the exception the call raised on this thread.
std::string Call(standin::Host &host, const zkv_api::Method &m) {
  REALobject self = m.takesSelf ? host.newInstance(m.owner.c_str()) : nullptr;
  std::vector<REALstring> strings;
  std::vector<REALobject> objects;
  std::vector<std::unique_ptr<intptr_t>> slots;
  std::vector<zkv_api::Argument> arguments;
  for (const zkv_api::Parameter &p : m.parameters) {
    if (p.byRef) {
      slots.push_back(std::make_unique<intptr_t>(0));
      arguments.push_back(zkv_api::Ptr(slots.back().get()));
    } else if (p.kind == Kind::String) {
      strings.push_back(host.makeString("/tmp/zkv thread \xC3\xA9", kREALTextEncodingUTF8));
      arguments.push_back(zkv_api::Ptr(strings.back()));
    } else if (p.kind == Kind::Pointer) {
      const bool item = zkv_api::Lower(p.type) == "folderitem";
      objects.push_back(item ? reinterpret_cast<REALobject>(host.makeFolderItem("/tmp/zkv thread/\xC3\xA9"))
                             : host.newInstance(p.type.c_str()));
      arguments.push_back(zkv_api::Ptr(objects.back()));
    } else if (p.kind == Kind::Double) {
      arguments.push_back(zkv_api::Real(1.5));
    } else {
      arguments.push_back(zkv_api::Int(p.kind == Kind::Boolean ? 1 : 7));
    }
  }
  const zkv_api::Result r = zkv_api::Invoke(m, self, arguments);
  std::string text;
  if (m.result == Kind::String || m.result == Kind::Pointer) {
    if (!r.integer) {
      text = "nil";
    } else if (m.result == Kind::String) {
      text = "\"" + host.bytes(reinterpret_cast<REALstring>(r.integer)) + "\"";
      standin::REALUnlockString(reinterpret_cast<REALstring>(r.integer));
    } else {
      text = "a " + host.className(reinterpret_cast<REALobject>(r.integer));
      standin::REALUnlockObject(reinterpret_cast<REALobject>(r.integer));
    }
  } else if (m.result == Kind::Double) {
    text = std::to_string(r.real);
  } else {
    text = std::to_string(r.integer);
  }
  for (const auto &slot : slots) text += " byref " + std::to_string(*slot != 0);
  if (std::optional<standin::RaisedException> e = host.takePendingException())
    text += " raised " + e->className + ": " + e->message;
  for (REALstring s : strings) standin::REALUnlockString(s);
  for (REALobject o : objects) standin::REALUnlockObject(o);
  if (self) standin::REALUnlockObject(self);
  return text;
}

class ConcurrentHandlersTest : public PluginTest {};

TEST_F(ConcurrentHandlersTest, ManyThreadsFromAColdStartAnswerAsOneThreadDoes) {
  std::vector<zkv_api::Method> methods;
  for (const zkv_api::Method &m : zkv_api::RegisteredMethods(host))
    if (Deterministic(m)) methods.push_back(m);
  ASSERT_GT(methods.size(), 30u);

  // answers[t][i]: every distinct answer thread t got from method i.
  std::vector<std::vector<std::set<std::string>>> answers(kThreads, std::vector<std::set<std::string>>(methods.size()));
  std::atomic<int> running{kThreads};
  std::atomic<int> toggles{0};
  LogLines([&] {
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        // Start only once Debugging is switching: on a loaded machine the
        // calls could otherwise all be done before the switcher first runs.
        while (toggles.load() < 2) std::this_thread::yield();
        for (int pass = 0; pass < kPasses; ++pass) {
          for (size_t k = 0; k < methods.size(); ++k) {
            const size_t i = (k + static_cast<size_t>(t) * 5) % methods.size();  // each thread its own order
            answers[t][i].insert(Call(host, methods[i]));
          }
        }
        running.fetch_sub(1);
      });
    }
    std::thread toggler([&] {
      for (bool on = true; running.load() > 0; on = !on) {
        host.setSharedBoolean("MacOSXGlobalsZKV", "Debugging", on);
        toggles.fetch_add(1);
      }
      host.setSharedBoolean("MacOSXGlobalsZKV", "Debugging", false);
    });
    for (std::thread &thread : threads) thread.join();
    toggler.join();
  });
  EXPECT_GT(toggles.load(), 1);

  for (size_t i = 0; i < methods.size(); ++i) {
    const std::string alone = Call(host, methods[i]);
    for (int t = 0; t < kThreads; ++t)
      EXPECT_EQ(answers[t][i], std::set<std::string>{alone}) << methods[i].owner << "." << methods[i].declaration;
  }
  std::printf("%d threads, %zu calls, %d switches of Debugging\n", kThreads,
              static_cast<size_t>(kThreads) * kPasses * methods.size(), toggles.load());
}

}  // namespace
}  // namespace zkv_test
