// The host's string table: a handle is found only at exactly a record's
// address, whatever slab it lives in; any other address is unknown, and is
// never read.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "StringTable.h"

namespace {

using standin::StringRec;
using standin::StringTable;

// Checks that StringTable finds a record by its address alone, however many were added, and lists
// records in the order made. The other tests pass addresses that are no handle, and a handle from
// before clear(), all of which must give null.
TEST(StringTableTest, EveryRecordIsFoundAtItsHandleAcrossSlabs) {
  StringTable table;
  std::vector<StringRec *> made;
  for (int i = 0; i < 5000; ++i) {  // several slabs
    // The pointers are kept while the table grows, so add() must never move an earlier record.
    StringRec &rec = table.add();
    // The index serves as a mark that tells the records apart.
    rec.length = static_cast<size_t>(i);
    made.push_back(&rec);
  }
  for (size_t i = 0; i < made.size(); ++i) {
    ASSERT_EQ(table.find(made[i]), made[i]) << i;
    EXPECT_EQ(table.find(made[i])->length, i);
  }
  const auto all = table.records();
  ASSERT_EQ(all.size(), made.size());
  for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].second, made[i]) << "in the order made";
}

TEST(StringTableTest, AddressesThatAreNoHandleAreUnknown) {
  StringTable table;
  StringRec &first = table.add();
  StringRec &second = table.add();
  int onTheStack = 0;
  // The odd addresses are worked out as integers, which avoids pointer arithmetic outside an
  // object.
  const uintptr_t at = reinterpret_cast<uintptr_t>(&second);
  const struct {
    const char *what;
    const void *address;
  } cases[] = {
      {"null", nullptr},
      {"inside a record", reinterpret_cast<const void *>(at + 1)},
      {"a record's field", &first.encoding},
      {"the next record, not made yet", reinterpret_cast<const void *>(at + sizeof(StringRec))},
      {"memory of another kind", &onTheStack},
      {"just before the slab", reinterpret_cast<const void *>(reinterpret_cast<uintptr_t>(&first) - sizeof(StringRec))},
  };
  for (const auto &c : cases) EXPECT_EQ(table.find(c.address), nullptr) << c.what;
  EXPECT_EQ(table.find(&second), &second);
}

TEST(StringTableTest, ClearForgetsEveryHandle) {
  StringTable table;
  StringRec *rec = &table.add();
  table.clear();
  // Only the old address is passed; the test does not read through it after clear().
  EXPECT_EQ(table.find(rec), nullptr);
  EXPECT_TRUE(table.records().empty());
}

}  // namespace
