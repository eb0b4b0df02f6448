// The browser build's cursor capture against a page that grants it, refuses it, or takes it
// back when the player presses Escape.
#include <gtest/gtest.h>

#include "PointerCapture.h"

namespace {
using engine::desktop::PointerCapture;

// A page whose answers the test gives: `grant` says whether a request gets the capture.
struct FakePage {
  bool grant = true;
  bool held = false;
  int requests = 0;
  int releases = 0;
  PointerCapture::Page Page() {
    return {[this] {
              ++requests;
              held = held || grant;
            },
            [this] {
              ++releases;
              held = false;
            },
            [this] { return held; }};
  }
};

TEST(PointerCaptureTest, AsksOnceWhenTheGameLocksAndReleasesWhenItUnlocks) {
  FakePage page;
  PointerCapture capture(page.Page());
  EXPECT_FALSE(capture.Update(true, false, false));
  EXPECT_EQ(page.requests, 1);
  EXPECT_FALSE(capture.Update(true, false, false));
  EXPECT_TRUE(capture.Held());
  EXPECT_FALSE(capture.Update(true, true, false));  // a press while held asks for nothing
  EXPECT_EQ(page.requests, 1);
  EXPECT_FALSE(capture.Update(false, false, false));
  EXPECT_EQ(page.releases, 1);
  EXPECT_FALSE(capture.Update(false, true, false));
  EXPECT_EQ(page.requests, 1);
}

TEST(PointerCaptureTest, ARefusedCaptureIsAskedForAgainOnlyOnAPress) {
  FakePage page;
  page.grant = false;
  PointerCapture capture(page.Page());
  for (int frame = 0; frame < 5; ++frame) EXPECT_FALSE(capture.Update(true, false, false));
  EXPECT_EQ(page.requests, 1);
  EXPECT_FALSE(capture.Held());
  EXPECT_FALSE(capture.Update(true, true, false));
  EXPECT_EQ(page.requests, 2);
  page.grant = true;
  EXPECT_FALSE(capture.Update(true, true, false));
  EXPECT_FALSE(capture.Update(true, false, false));
  EXPECT_TRUE(capture.Held());
}

TEST(PointerCaptureTest, LosingTheCaptureWhileWantedIsTheEscapeThePageNeverSaw) {
  FakePage page;
  PointerCapture capture(page.Page());
  capture.Update(true, false, false);
  capture.Update(true, false, false);
  page.held = false;  // the browser ended it: the player's Escape
  EXPECT_TRUE(capture.Update(true, false, false));
  EXPECT_FALSE(capture.Update(true, false, false));  // once
  EXPECT_EQ(page.requests, 1);                       // and not taken back without a press

  // Where the page saw the Escape as well, the game has it already.
  capture.Update(true, true, false);
  capture.Update(true, false, false);
  page.held = false;
  EXPECT_FALSE(capture.Update(true, false, true));

  // The game's own release is no loss.
  capture.Update(true, true, false);
  capture.Update(true, false, false);
  EXPECT_FALSE(capture.Update(false, false, false));
  EXPECT_FALSE(capture.Update(false, false, false));
}

}  // namespace
