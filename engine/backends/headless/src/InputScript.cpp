#include <string>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/Ui.h"
#include "engine/headless/HeadlessBackend.h"

namespace engine {

void HeadlessBackend::LoadScript(const std::string& file) {
  Json script = ReadJsonFile(file, kMaxScriptBytes);
  if (!script.is_object() || !script.contains("events") || !script["events"].is_array())
    throw DataError(file + ": expected {\"events\": [...]}");
  const Json& events = script["events"];
  for (std::size_t i = 0; i < events.size(); ++i) {
    RecordReader r(events[i], file, "events[" + std::to_string(i) + "]");
    double t = r.Get<double>("t");
    auto point = [&](const char* field) {
      const Json& v = r.Raw(field);
      std::optional<float> x = v.is_array() && v.size() == 2 ? NumberAs<float>(v[0]) : std::nullopt;
      std::optional<float> y = v.is_array() && v.size() == 2 ? NumberAs<float>(v[1]) : std::nullopt;
      if (!x || !y) r.Fail(field, "expected [x, y] in pixels");
      return Vec2{*x, *y};
    };
    if (r.Has("key")) {
      auto key = KeyFromName(r.Get<std::string>("key"));
      if (!key) r.Fail("key", "unknown key '" + r.Get<std::string>("key") + "'");
      bool down = r.Get<bool>("down", true);
      Schedule(t, [k = *key, down](Input& in) { in.SetKey(k, down); });
    } else if (r.Has("click")) {
      Vec2 p = point("click");
      Schedule(t, [p](Input& in) {
        in.SetPointer(p);
        in.SetMouseButton(0, true);
      });
      Schedule(t + 1e-6, [](Input& in) { in.SetMouseButton(0, false); });
    } else if (r.Has("pointer")) {
      Vec2 p = point("pointer");
      Schedule(t, [p](Input& in) { in.SetPointer(p); });
    } else if (r.Has("mouse")) {
      int b = r.Get<int>("mouse");
      if (b < 0 || b >= Input::kMouseButtons) r.Fail("mouse", "expected 0, 1 or 2");
      bool down = r.Get<bool>("down", true);
      Schedule(t, [b, down](Input& in) { in.SetMouseButton(b, down); });
    } else if (r.Has("touch")) {
      Vec2 p = point("touch");
      int id = r.Get<int>("id", 0);
      std::string phase = r.Get<std::string>("phase", "Began");
      TouchPhase ph = phase == "Began"   ? TouchPhase::Began
                      : phase == "Moved" ? TouchPhase::Moved
                      : phase == "Ended" ? TouchPhase::Ended
                                         : (r.Fail("phase", "expected Began, Moved or Ended"), TouchPhase::Began);
      Schedule(t, [id, p, ph](Input& in) { in.SetTouch({id, p, ph}); });
    } else if (r.Has("focus")) {
      bool focus = r.Get<bool>("focus");
      ScheduleOnEngine(t, [focus](Engine& e) { e.SetFocus(focus); });
    } else if (r.Has("suspend")) {
      bool suspend = r.Get<bool>("suspend");
      ScheduleOnEngine(t, [suspend](Engine& e) { e.SetSuspended(suspend); });
    } else if (r.Has("press")) {
      std::string path = r.Get<std::string>("press");
      std::string where = file + ": events[" + std::to_string(i) + "].press";
      ScheduleOnEngine(t, [path, where, t](Engine& e) {
        GameObject* o = e.Find(path);
        auto* button = o ? o->GetComponent<UiButton>() : nullptr;
        if (!button || !button->IsActiveAndEnabled())
          // NOLINTNEXTLINE(performance-inefficient-string-concatenation): once, on the way to a throw
          throw DataError(where + ": no active UI button at '" + path + "' at t = " + std::to_string(t) + " s");
        // Down in this frame, up in the next, like a finger or the mouse. This frame's synthetic
        // input is still to come, so the release is due at the second application from here.
        SyntheticEvent press;
        press.kind = SyntheticEvent::Kind::PressAt;
        press.point = button->ScreenRect().Center();
        e.Input().Apply(press);
        press.kind = SyntheticEvent::Kind::ReleaseAt;
        e.Input().Queue(press, 2);
      });
    } else {
      r.Fail("", "expected one of key, click, pointer, mouse, touch, focus, suspend, press");
    }
  }
}

}  // namespace engine
