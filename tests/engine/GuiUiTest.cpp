/*
 * Exercises the two interface layers: calls drawn from OnGui, and canvas elements loaded from
 * scene JSON. A canvas test writes its scene file, starts the engine and loads the scene, in that
 * order, then compares ScreenRect or the recorded draw calls with rectangles worked out by hand.
 * Clicks go to the headless backend and take effect in the frames that follow, so a test runs
 * frames before it reads a counter. On a canvas y grows upwards from the bottom edge, and a Rect
 * is x, y, width, height.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Ui.h"

namespace {
using namespace engine;

// Draws three things per OnGui pass. The test reads the recorded calls by index, so a call added
// or moved here shifts what indexes 0 and 2 mean.
struct GuiUser : Component {
  int clicks = 0;
  void OnGui() override {
    GuiStyle style;
    style.fontSize = 55;
    style.padding = {10, 10, 5, 5};
    GetEngine().Gui().Box({0, 0, 300, 100}, "Title", style);
    // The same call draws the button and reports the click, so the count rises in the pass where
    // Button returns true.
    if (GetEngine().Gui().Button({100, 200, 200, 80}, "Play", style)) ++clicks;
    Material m;
    m.texture = "builtin:circle";
    m.SetFloat("_RotationAngle", 45);
    GetEngine().Gui().DrawTexture({10, 10, 64, 64}, m);
  }
};

class GuiUiTest : public enginetest::EngineFixture {
 protected:
  // The "Layout" scene on a 540 x 960 screen: half the canvases' 1080 x 1920 reference.
  void StartLayoutAtHalfSize() {
    // 540 / 1080 and 960 / 1920 are both 0.5, so the canvas scale is 0.5 whether width or height
    // is matched.
    HeadlessDef def;
    def.width = 540;
    def.height = 960;
    Start(def);
    engine->LoadSceneNow("Layout");
  }
};

TEST_F(GuiUiTest, GuiCallsAreRecordedAndButtonsClickByRectangle) {
  Start();
  auto& user = engine->CreateObject("G")->AddComponent<GuiUser>();
  Frames(1);
  const Gui& gui = engine->Gui();
  // Exactly the three calls of GuiUser's OnGui, in the order it made them.
  ASSERT_EQ(gui.DrawCalls().size(), 3u);
  EXPECT_EQ(gui.DrawCalls()[0].kind, GuiDrawCall::Kind::Box);
  EXPECT_EQ(gui.DrawCalls()[0].style.fontSize, 55);
  EXPECT_EQ(gui.DrawCalls()[2].material.GetFloat("_RotationAngle"), 45);
  const GuiDrawCall* play = gui.FindButton("Play");
  ASSERT_NE(play, nullptr);
  // The click is aimed at the recorded rectangle, so the button can be moved in GuiUser without
  // touching this test.
  backend->ClickRect(play->rect);
  Frames(2);
  EXPECT_EQ(user.clicks, 1);
  // The button covers x 100 to 300 and y 200 to 280. This point misses it but lies within the box,
  // which must not count as a click.
  backend->Click({5, 5});  // outside the button
  Frames(2);
  EXPECT_EQ(user.clicks, 1);
}

TEST_F(GuiUiTest, UiButtonsNeedAnEnabledInputDispatcher) {
  Scene("Ui", R"({"objects": [
    {"name": "Events", "components": [{"type": "UiInputDispatcher"}]},
    {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1080, 1920]}], "children": [
      {"name": "Start", "components": [
        {"type": "UiImage", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "offsetMin": [-200, -50], "offsetMax": [200, 50]},
        {"type": "UiButton"}, {"type": "UiPointerTrigger"}]}]}
  ]})");
  HeadlessDef phone;
  phone.device = DeviceKind::Phone;
  // Runs once on the default device and once on the phone, where a click may reach the button as a
  // touch. Button and trigger must answer alike on both.
  for (HeadlessDef def : {HeadlessDef{}, phone}) {
    Start(def);
    engine->LoadSceneNow("Ui");
    auto* button = engine->Find("Start")->GetComponent<UiButton>();
    auto* trigger = engine->Find("Start")->GetComponent<UiPointerTrigger>();
    // The listeners below keep references to this pass's locals, so the engine that holds them is
    // torn down before the pass ends.
    std::vector<std::string> events;
    trigger->Add(PointerTriggerType::PointerDown, [&](const PointerEventData&) { events.push_back("down"); });
    trigger->Add(PointerTriggerType::PointerUp, [&](const PointerEventData&) { events.push_back("up"); });
    int clicks = 0;
    button->AddListener([&] { ++clicks; });
    Frames(1);
    Rect r = button->ScreenRect();
    // Both anchors sit at 0.5 and the offsets are symmetric (-200 to 200), so the centre is
    // mid-screen at any canvas scale. That is why no fixed number is needed for the two devices.
    EXPECT_NEAR(r.Center().x, engine->Screen().width / 2.0f, 0.5f);
    backend->ClickRect(r);
    Frames(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));

    button->interactable = false;
    backend->ClickRect(r);
    Frames(2);
    EXPECT_EQ(clicks, 1) << "not interactable";
    button->interactable = true;

    auto dispatchers = engine->FindComponents<UiInputDispatcher>(true);
    ASSERT_EQ(dispatchers.size(), 1u);
    // Switches off the component while its object stays active. The lookup with true must still
    // find it, or code could not get hold of it to switch it on again.
    dispatchers[0]->SetEnabled(false);
    EXPECT_EQ(engine->FindComponents<UiInputDispatcher>(true).size(), 1u) << "found with inactive ones included";
    backend->ClickRect(r);
    Frames(2);
    EXPECT_EQ(clicks, 1) << "a disabled dispatcher stops clicks";
    dispatchers[0]->SetEnabled(true);
    backend->ClickRect(r);
    Frames(2);
    // Two, not three: the click made while the dispatcher was off is dropped, not kept for later.
    EXPECT_EQ(clicks, 2);
    // The engine goes first because it was given a plain pointer to the backend. Left to the next
    // Start, the backend would be replaced while the old engine still pointed to it.
    engine.reset();
    backend.reset();
  }
}

TEST_F(GuiUiTest, CanvasScalesAnchoredRectsFromTheReferenceResolution) {
  Scene("Layout", R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0}],
     "children": [{"name": "Bar", "components": [
        {"type": "UiImage", "anchorMin": [0, 1], "anchorMax": [1, 1], "offsetMin": [0, -100], "offsetMax": [0, 0]}]}]}
  ]})");
  StartLayoutAtHalfSize();
  // Read before any frame has run: the rectangle is worked out on request. The top anchor is at
  // 960, and -100 reference pixels become -50, giving y 910 and height 50.
  Rect r = engine->Find("Bar")->GetComponent<UiImage>()->ScreenRect();
  EXPECT_EQ(r, (Rect{0, 910, 540, 50})) << "half-size screen: 100 reference pixels become 50";
}

// Rectangles and canvases are looked up once and kept: moving an element under another parent
// must give it that parent's rectangle and canvas from then on.
TEST_F(GuiUiTest, AnElementMovedToAnotherParentTakesItsRectangleFromIt) {
  Scene("Layout", R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0}],
     "children": [
       {"name": "Top", "components": [{"type": "UiImage", "anchorMin": [0, 0.5], "anchorMax": [1, 1]}]},
       {"name": "Bottom", "components": [{"type": "UiImage", "anchorMin": [0, 0], "anchorMax": [1, 0.5]}]},
       {"name": "Bar", "components": [
         {"type": "UiImage", "anchorMin": [0, 1], "anchorMax": [1, 1], "offsetMin": [0, -100], "offsetMax": [0, 0]}]}]}
  ]})");
  StartLayoutAtHalfSize();
  GameObject* bar = engine->Find("Bar");
  // A frame under the first parent lets the lookups be made and kept, so the moves below really
  // test that they are renewed.
  Frames(1);
  EXPECT_EQ(bar->GetComponent<UiImage>()->ScreenRect(), (Rect{0, 910, 540, 50})) << "under the canvas";
  // Bottom covers y 0 to 480, so the bar's top anchor falls to 480 and its lower edge to 480 - 50
  // = 430.
  bar->SetParent(engine->Find("Bottom"), false);
  Frames(1);
  EXPECT_EQ(bar->GetComponent<UiImage>()->ScreenRect(), (Rect{0, 430, 540, 50})) << "under Bottom";
  // Top covers y 480 to 960 and shares its upper edge with the canvas, hence the same numbers as
  // at the start.
  bar->SetParent(engine->Find("Top"), false);
  Frames(1);
  EXPECT_EQ(bar->GetComponent<UiImage>()->ScreenRect(), (Rect{0, 910, 540, 50})) << "under Top";
}

// A paint works out each rectangle once and uses it for the element, its texts and its children:
// a change of a parent's or a child's layout between frames must show in the next paint.
TEST_F(GuiUiTest, EachPaintDrawsTheRectanglesAsTheyAreThen) {
  Scene("Layout", R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0}],
     "children": [{"name": "Panel", "components": [{"type": "UiImage", "sprite": "panel"}],
       "children": [{"name": "Bar", "components": [
         {"type": "UiImage", "sprite": "bar", "anchorMin": [0, 0], "anchorMax": [1, 0.5]}]}]}]}
  ]})");
  StartLayoutAtHalfSize();
  auto* panel = engine->Find("Panel")->GetComponent<UiImage>();
  auto* bar = engine->Find("Bar")->GetComponent<UiImage>();
  // Finds what was painted by sprite name, since ScreenRect could be right while the paint used an
  // old rectangle. An element that was not painted gives a rectangle that no step expects.
  auto drawn = [&](const std::string& sprite) {
    for (const GuiDrawCall& c : engine->Gui().DrawCalls())
      if (c.kind == GuiDrawCall::Kind::Image && c.material.texture == sprite) return c.rect;
    return Rect{-1, -1, -1, -1};
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    Rect panel, bar;
  };
  // The changes add up: each row starts from the layout the rows before it left, so rows cannot be
  // reordered without working out the numbers again.
  const std::vector<Step> steps = {
      {"as loaded", [] {}, {0, 0, 540, 960}, {0, 0, 540, 480}},
      {"the parent's offset",
       [&] {
         // 200 reference pixels are 100 on screen: the panel shrinks to 960 - 100 = 860, and the
         // bar, itself unchanged, takes the lower half, 430.
         panel->offsetMin = {0, 200};
       },
       {0, 100, 540, 860},
       {0, 100, 540, 430}},
      {"the child's anchor",
       [&] {
         bar->anchorMax = {0.5f, 0.5f};
       },
       {0, 100, 540, 860},
       {0, 100, 270, 430}},
      {"the parent's anchor",
       [&] {
         // The panel now starts at 540 / 2 = 270 and is 270 wide. The bar keeps to the left half
         // of that, 135.
         panel->anchorMin = {0.5f, 0};
       },
       {270, 100, 270, 860},
       {270, 100, 135, 430}},
  };
  for (const Step& step : steps) {
    step.change();
    Frames(1);
    EXPECT_EQ(drawn("panel"), step.panel) << step.what;
    EXPECT_EQ(drawn("bar"), step.bar) << step.what;
  }
}

}  // namespace
