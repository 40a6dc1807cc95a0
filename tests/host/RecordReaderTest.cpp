// The record reader: a record is read as its stamp says, never past the
// bytes that stamp has.
#include <gtest/gtest.h>

#include "GuardedRecord.h"
#include "RecordReader.h"

namespace {

using host_test::GuardedRecord;
using standin::RecordKind;
using standin::recordSize;
using standin::Stamped;

// Gives the counts and the flags of a module record different non-zero values, so a field read
// from the wrong place would not match. All fields are filled whatever the version, and it is up
// to the reader to ignore those the stamp does not cover.
REALmoduleDefinition fullModule(uint32_t version) {
  REALmoduleDefinition m{};
  m.version = version;
  m.name = "M";
  m.methodCount = 1;
  m.delegateCount = 2;
  m.controlCount = 3;
  m.flags = 0xDEADBEEF;
  m.mobileControlCount = 4;
  return m;
}

// The rows lie on both sides of each change: delegates are read from version 11, nested controls
// from 13, flags from 14 and mobile controls from 15.
TEST(RecordReaderTest, ModuleFieldsAreReadOnlyFromTheVersionsThatHaveThem) {
  const struct {
    uint32_t version;
    bool delegates, nested, flags, mobile;
  } cases[] = {{1, false, false, false, false}, {9, false, false, false, false}, {10, false, false, false, false},
               {11, true, false, false, false}, {12, true, false, false, false}, {13, true, true, false, false},
               {14, true, true, true, false},   {15, true, true, true, true}};
  for (const auto &c : cases) {
    // Storage holds only the bytes that version has and ends at an inaccessible page, so a read
    // beyond the stamp crashes the test instead of passing unnoticed. The record must outlive m,
    // which reads through its pointer.
    GuardedRecord<REALmoduleDefinition> rec(fullModule(c.version), recordSize(RecordKind::Module, c.version));
    Stamped<REALmoduleDefinition> m(rec.get());
    EXPECT_EQ(m.version(), c.version);
    EXPECT_EQ(m.value(&REALmoduleDefinition::methodCount), 1u) << c.version;
    EXPECT_EQ(m.get(&REALmoduleDefinition::delegateCount).has_value(), c.delegates) << c.version;
    EXPECT_EQ(m.get(&REALmoduleDefinition::controlCount).has_value(), c.nested) << c.version;
    EXPECT_EQ(m.get(&REALmoduleDefinition::flags).has_value(), c.flags) << c.version;
    EXPECT_EQ(m.get(&REALmoduleDefinition::mobileControlCount).has_value(), c.mobile) << c.version;
    if (c.flags) {
      EXPECT_EQ(*m.get(&REALmoduleDefinition::flags), 0xDEADBEEFu);
    }
  }
}

// A version-13 module followed by ordinary data: the data is not its flags.
TEST(RecordReaderTest, DataAfterAVersion13ModuleIsNotItsFlags) {
  // Here the memory after the version-13 part is readable and does hold the flags value, so no
  // fault would give a wrong read away; only the stamp tells the reader to leave it alone.
  struct {
    REALmoduleDefinition module;
  } storage{fullModule(13)};
  Stamped<REALmoduleDefinition> m(&storage.module);
  EXPECT_FALSE(m.get(&REALmoduleDefinition::flags));
  // For a field the stamp does not have, value gives the fallback passed in, here 7, where get
  // gives nothing.
  EXPECT_EQ(m.value(&REALmoduleDefinition::flags, 7u), 7u);
  EXPECT_EQ(m.size(), 192u);
}

// Goes through all known stamps. A class has attributeCount from version 10 and enumCount from 11,
// a control has sharedMethodCount from 11, and the remaining two fields are read at every version.
TEST(RecordReaderTest, ClassAndControlTailsFollowTheirStamps) {
  for (uint32_t version = 1; version <= 15; ++version) {
    REALclassDefinition full{};
    full.version = version;
    full.attributeCount = 5;
    full.enumCount = 6;
    full.sharedMethodCount = 7;
    GuardedRecord<REALclassDefinition> c(full, recordSize(RecordKind::Class, version));
    Stamped<REALclassDefinition> cls(c.get());
    EXPECT_EQ(cls.get(&REALclassDefinition::attributeCount).has_value(), version >= 10) << version;
    EXPECT_EQ(cls.get(&REALclassDefinition::enumCount).has_value(), version >= 11) << version;
    EXPECT_EQ(cls.value(&REALclassDefinition::sharedMethodCount), 7u);

    REALcontrol control{};
    control.version = version;
    control.sharedMethodCount = 8;
    control.constantCount = 9;
    GuardedRecord<REALcontrol> k(control, recordSize(RecordKind::Control, version));
    Stamped<REALcontrol> ctl(k.get());
    EXPECT_EQ(ctl.get(&REALcontrol::sharedMethodCount).has_value(), version >= 11) << version;
    EXPECT_EQ(ctl.value(&REALcontrol::constantCount), 9u);
  }
}

// A stamp no host knows: only what every version has.
TEST(RecordReaderTest, UnknownStampsHaveOnlyTheFieldsOfEveryVersion) {
  // The value below the known range, the first one above it and the largest possible one.
  for (uint32_t version : {0u, 16u, 0xFFFFFFFFu}) {
    GuardedRecord<REALmoduleDefinition> rec(fullModule(version), recordSize(RecordKind::Module, version));
    Stamped<REALmoduleDefinition> m(rec.get());
    EXPECT_FALSE(m.known());
    EXPECT_EQ(m.size(), 112u);
    EXPECT_FALSE(m.get(&REALmoduleDefinition::delegateCount));
    EXPECT_EQ(m.value(&REALmoduleDefinition::methodCount), 1u);
  }
}

TEST(RecordReaderTest, ANullRecordHasNoFields) {
  // A null pointer must not be read even for its stamp: the size is 0 and every field counts as
  // absent.
  Stamped<REALclassDefinition> none(nullptr);
  EXPECT_EQ(none.size(), 0u);
  EXPECT_FALSE(none.get(&REALclassDefinition::name));
}

// The version is handed to the reader as a second argument instead of being taken from the record.
// The type field exists from version 11, so the same contents give nothing when read as version
// 10.
TEST(RecordReaderTest, CursorUpdatesAreReadByTheVersionGiven) {
  REALcursorUpdate full{};
  full.type = dbTypeInt64;
  GuardedRecord<REALcursorUpdate> old(full, recordSize(RecordKind::CursorUpdate, 10));
  EXPECT_FALSE(Stamped<REALcursorUpdate>(old.get(), 10).get(&REALcursorUpdate::type));
  GuardedRecord<REALcursorUpdate> now(full, recordSize(RecordKind::CursorUpdate, 11));
  EXPECT_EQ(Stamped<REALcursorUpdate>(now.get(), 11).value(&REALcursorUpdate::type), dbTypeInt64);
}

}  // namespace
