// A framework object's values are its payload: a folder item's path and a
// Text's text live in it, and go when the object dies.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FreshHostTest.h"
#include "HostState.h"

namespace {

using host_test::FreshHostTest;

// The object record of o, read under the host's lock.
struct Seen {
  bool known = false, alive = false, payload = false;
};
Seen seen(const void *o) {
  standin::HostLock lock(standin::state().mutex);
  const standin::ObjectRec *rec = standin::objectRec(o);
  if (!rec) return {};
  return {true, rec->alive, rec->payload != nullptr};
}

class PayloadTest : public FreshHostTest {};

TEST_F(PayloadTest, AFolderItemsPathIsItsPayloadAndGoesWithIt) {
  REALfolderItem f = host.makeFolderItem("/tmp/a folder");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(host.folderItemPath(f), "/tmp/a folder");
  EXPECT_TRUE(seen(f).payload);
  standin::REALUnlockObject(reinterpret_cast<REALobject>(f));
  const Seen after = seen(f);
  EXPECT_TRUE(after.known) << "quarantined, not forgotten";
  EXPECT_FALSE(after.alive);
  EXPECT_FALSE(after.payload);
  EXPECT_EQ(host.folderItemPath(f), "");
  EXPECT_TRUE(host.violations().empty());
}

TEST_F(PayloadTest, ATextsTextIsItsPayloadAndGoesWithIt) {
  const char *utf8 = "gr\xC3\xBC\xC3\x9F";
  REALtext t = standin::PluginBuildText(utf8, std::strlen(utf8), "UTF-8");
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(seen(t).payload);
  REALtextData *data = standin::PluginGetTextData(t, "UTF-8", false);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::string(static_cast<const char *>(data->data), data->size), utf8);
  standin::PluginDisposeTextData(data);
  standin::PluginUnlockText(t);
  EXPECT_FALSE(seen(t).alive);
  EXPECT_FALSE(seen(t).payload);
  EXPECT_TRUE(host.violations().empty());
}

}  // namespace
