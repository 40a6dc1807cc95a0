// Controls without a window: each instance keeps its state; the entries a
// headless host cannot serve stay unanswered.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FreshHostTest.h"
#include "HostEntries.h"
#include "StandinHost.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Each test gets one fresh instance of a registered control class, "Knob", and reads and changes
// it through the host's entries. Teardown fails on a violation still recorded, so a test that
// provokes one has to take it with takeViolations first.
class ControlStateTest : public host_test::FreshHostTest {
 protected:
  void SetUp() override {
    FreshHostTest::SetUp();
    // The record is static and outlives the test, so it is cleared here before the fields are set
    // again.
    control = REALcontrol{};
    control.version = 13;
    control.name = "Knob";
    control.defaultWidth = 40;
    control.defaultHeight = 20;
    standin::PluginRegisterControl(&control);
    o = standin::PluginNewInstance("Knob");
    ASSERT_NE(o, nullptr);
  }
  void TearDown() override {
    // The instance must be released before the leak check below, or it would itself be counted as
    // a leak.
    standin::REALUnlockObject(o);
    EXPECT_THAT(host.violations(), IsEmpty());
    EXPECT_THAT(host.leaks(), IsEmpty());
  }
  static inline REALcontrol control;
  REALobject o = nullptr;
};

TEST_F(ControlStateTest, AnInstanceStartsVisibleEnabledAtItsDefaultSize) {
  EXPECT_TRUE(standin::GetControlVisible(o));
  EXPECT_TRUE(standin::REALGetControlEnabled(o));
  EXPECT_FALSE(standin::REALGetControlFocus(o));
  EXPECT_EQ(standin::REALGetControlParent(o), nullptr);
  // The 9s show that the call writes all four fields: zeros left over from initialisation would
  // pass for an untouched left and top.
  Rect r{9, 9, 9, 9};
  standin::GetControlBounds(o, &r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 40);
  EXPECT_EQ(r.bottom, 20);
  REALstring name = standin::REALGetControlName(o);
  EXPECT_EQ(host.bytes(name), "");
  standin::REALUnlockString(name);
}

TEST_F(ControlStateTest, StateChangesAreKeptPerInstance) {
  REALobject other = standin::PluginNewInstance("Knob");
  standin::SetControlVisible(o, 0);
  standin::controlEnabledSetter(o, 0, 0);
  standin::REALSetControlFocus(o, 1);
  standin::ctlPosSetter(o, 0, 5);  // left
  standin::ctlPosSetter(o, 3, 7);  // height
  EXPECT_FALSE(standin::GetControlVisible(o));
  // The tab panel query has to agree with SetControlVisible, although nothing was set through an
  // entry of its own.
  EXPECT_FALSE(standin::GetTabPanelVisible(o));
  EXPECT_FALSE(standin::REALGetControlEnabled(o));
  EXPECT_TRUE(standin::REALGetControlFocus(o));
  EXPECT_EQ(standin::ctlPosGetter(o, 0), 5);
  EXPECT_EQ(standin::ctlPosGetter(o, 3), 7);
  EXPECT_TRUE(standin::GetControlVisible(other));
  EXPECT_EQ(standin::ctlPosGetter(other, 0), 0);
  standin::REALUnlockObject(other);
  // An index past 3 answers 0 and records a violation, which is taken here so that TearDown finds
  // none.
  EXPECT_EQ(standin::ctlPosGetter(o, 4), 0);
  EXPECT_THAT(host.takeViolations(), ElementsAre(HasSubstr("the position 4, which is none of 0 to 3")));
}

TEST_F(ControlStateTest, OnlyControlsHaveControlState) {
  // An instance of a framework class that is not a control: the query answers false and the
  // violation names the class.
  REALobject plain = standin::PluginNewInstance("Dictionary");
  EXPECT_FALSE(standin::GetControlVisible(plain));
  standin::REALUnlockObject(plain);
  EXPECT_THAT(host.takeViolations(), ElementsAre(HasSubstr("class Dictionary, which is no control")));
  REALstring font = standin::PluginDefaultControlFont();
  EXPECT_EQ(host.bytes(font), "System");
  standin::REALUnlockString(font);
  EXPECT_EQ(standin::PluginDefaultControlFontSize(), 0u);
  for (const char *entry : {"REALGetWindowHandle", "getControlWindow", "REALInvalidateControl"})
    EXPECT_EQ(standin::Host::resolve(entry), nullptr) << entry;
}

}  // namespace
