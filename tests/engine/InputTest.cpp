// Input made by code: queued, applied by whichever backend runs after its device's events, one
// frame later, with the release of a press a frame after that.
#include <gtest/gtest.h>

#include "engine/Input.h"

namespace {

using engine::Input;
using engine::Key;
using engine::TouchPhase;
using engine::Vec2;

// A frame's input step as every backend runs it: the device's events, then the synthetic input.
void DeviceFrame(Input& in, Vec2 devicePointer) {
  in.BeginFrame();
  in.SetPointer(devicePointer);
  in.ApplySynthetic();
}

TEST(SyntheticInput, APressGoesDownInTheNextFrameAndUpInTheOneAfterOverTheDevicesEvents) {
  Input in;
  in.QueueKeyPress(Key::X);
  in.QueueClick({10, 20});
  in.QueueKey(Key::LeftShift, true);
  EXPECT_FALSE(in.GetKey(Key::X)) << "nothing changes before the next frame";

  DeviceFrame(in, {500, 500});
  EXPECT_TRUE(in.GetKeyDown(Key::X));
  EXPECT_TRUE(in.GetKey(Key::LeftShift));
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  EXPECT_EQ(in.PointerPosition(), (Vec2{10, 20})) << "the click lands where it was aimed, not at the device's pointer";

  DeviceFrame(in, {500, 500});
  EXPECT_TRUE(in.GetKeyUp(Key::X));
  EXPECT_FALSE(in.GetKey(Key::X));
  EXPECT_TRUE(in.GetMouseButtonUp(0));
  EXPECT_TRUE(in.GetKey(Key::LeftShift)) << "a key set down stays down";
  EXPECT_EQ(in.PendingSynthetic(), 0u);

  // Queued while a frame runs: the frame after it, whatever else is still waiting.
  in.QueueKeyPress(Key::Space);
  DeviceFrame(in, {0, 0});
  in.QueueKey(Key::LeftShift, false);
  DeviceFrame(in, {0, 0});
  EXPECT_TRUE(in.GetKeyUp(Key::Space));
  EXPECT_TRUE(in.GetKeyUp(Key::LeftShift));
}

TEST(SyntheticInput, AClickOnATouchScreenIsAFingersTap) {
  Input in;
  in.SetMouseIsTouch(true);
  in.QueueClick({300, 900});
  DeviceFrame(in, {0, 0});
  ASSERT_EQ(in.Touches().size(), 1u);
  EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Began);
  EXPECT_EQ(in.Touches()[0].position, (Vec2{300, 900}));
  DeviceFrame(in, {0, 0});
  ASSERT_EQ(in.Touches().size(), 1u);
  EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Ended);
  DeviceFrame(in, {0, 0});
  EXPECT_TRUE(in.Touches().empty());
}

}  // namespace
