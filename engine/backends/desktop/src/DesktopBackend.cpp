#include "engine/desktop/DesktopBackend.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "DemoPanel.h"
#include "Fonts.h"
#include "Gl.h"
#include "GuiPainter.h"
#include "ImGuiGl.h"
#include "InputMapper.h"
#include "Renderer.h"
#include "SceneTarget.h"
#include "SdlAudio.h"
#include "Textures.h"
#include "WebCanvas.h"
#include "Window.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

using namespace desktop;

Color FrameImage::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  const std::uint8_t* p =
      &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
  auto channel = [](std::uint8_t v) { return static_cast<float>(v) / 255.0f; };
  return {channel(p[0]), channel(p[1]), channel(p[2]), channel(p[3])};
}

WindowDef WindowDefFromOptions(const Options& options) {
  WindowDef def;
  def.device = options.device;
  def.frames = options.frames;
  def.seconds = options.seconds;
  def.screenshot = options.screenshot;
  def.systemLanguage = SystemLanguageOf(options);
  // For trying the OpenGL ES path on a desktop driver.
  if (const char* gles = SDL_getenv("STRAYBULLET_GLES")) def.preferGles = std::strcmp(gles, "0") != 0;
  if (kInBrowser) {
    // WebGL 2 is OpenGL ES 3.0; the canvas follows the page, the browser paces the frames.
    def.preferGles = true;
    def.resizable = true;
    def.pace = false;
#ifdef __EMSCRIPTEN__
    const CanvasFacts canvas = ReadCanvas();
    if (canvas.cssWidth >= 1 && canvas.cssHeight >= 1) {
      def.width = static_cast<int>(canvas.cssWidth);
      def.height = static_cast<int>(canvas.cssHeight);
    }
    if (PhoneShaped(canvas.cssWidth, canvas.cssHeight)) def.device = DeviceKind::Phone;
#endif
  }
  return def;
}

struct DesktopBackend::Impl {
  WindowDef def;
  std::unique_ptr<Window> window;
  ImGuiContext* imgui = nullptr;
  bool imguiSdl = false, imguiGl = false;
  ImGuiRenderer gl{};
  std::unique_ptr<Textures> textures;
  std::unique_ptr<Renderer> renderer;  // from the first Attach
  SceneTarget sceneTarget;             // the scene at a render scale below 1
  bool regionCulling = true;           // for the renderer, also when set before it exists
  std::unique_ptr<FontLibrary> fonts;
  std::unique_ptr<GuiPainter> painter;
  std::unique_ptr<SdlAudio> audio;
  InputMapper input;
  Engine* engine = nullptr;
  std::string assetsPath;
  std::vector<std::string> preload;
  bool fontsBuilt = false;
  bool guiStarted = false;    // a frame has had GUI to paint; ImGui sees events only from then on
  double fixedFrameTime = 0;  // 0: frames take the real time that passed
  bool drawing = true;
  long warmedScene = -1;  // the engine's scene load the renderer last warmed for

  Uint64 lastCounter = 0;
  double elapsed = 0;
  std::chrono::steady_clock::time_point frameStart;
  long frames = 0;
  long pacedFrames = 0;
  bool closeRequested = false;
  bool captureNext = false;
  bool capturedLast = false;
  FrameImage capture;
  bool cursorKnown = false;
  Cursor cursor;
  int swapTarget = -2;  // target frame rate the swap interval was last set for
  bool vsyncOn = false;
  int refreshRate = 60;
  bool touchScreen = false;  // in the browser: the device has one
  bool watchingPage = false;
#ifdef __EMSCRIPTEN__
  PointerCapture pageCapture{PageCapture()};
#endif

  ~Impl() {
#ifdef __EMSCRIPTEN__
    if (watchingPage) SDL_DelEventWatch(&PageEventWatch, this);
#endif
    audio.reset();
    renderer.reset();
    sceneTarget.Release();  // its GL objects go while the context lives
    textures.reset();
    painter.reset();
    fonts.reset();
    if (imgui) {
      ImGui::SetCurrentContext(imgui);
      if (imguiGl) gl.shutdown();
      if (imguiSdl) ImGui_ImplSDL2_Shutdown();
      ImGui::DestroyContext(imgui);
    }
    window.reset();
  }

  bool Phone() const { return def.device == DeviceKind::Phone; }
  // The emulated phone's screen is 1080 x 1920 in a window of its shape; a phone layout in the
  // browser keeps the canvas' own pixels, whatever shape the page gives it.
  bool FixedPhoneScreen() const { return Phone() && !kInBrowser; }

  void UpdateScreen(Engine& e) {
    SDL_Point d = window->DrawableSize(), w = window->WindowSize();
    Screen& s = e.Screen();
    if (FixedPhoneScreen()) {
      s.width = kPhoneWidth;
      s.height = kPhoneHeight;
    } else {
      s.width = std::max(1, d.x);
      s.height = std::max(1, d.y);
    }
    input.SetScreenSize(static_cast<float>(s.width), static_cast<float>(s.height));
    input.SetScale(w.x > 0 ? static_cast<float>(s.width) / static_cast<float>(w.x) : 1,
                   w.y > 0 ? static_cast<float>(s.height) / static_cast<float>(w.y) : 1);
  }

  // Drawable pixels per engine screen pixel.
  float GuiScale(Engine& e) const {
    SDL_Point d = window->DrawableSize();
    return e.Screen().width > 0 ? static_cast<float>(d.x) / static_cast<float>(e.Screen().width) : 1;
  }

  // In the browser the page's capture stands for SDL's relative mode (which would ask for it only
  // at the next press, and leave a refusal unhandled): `pressed` and `escapeDown` as in
  // PointerCapture::Update.
  void ApplyPageCursor(Engine& e, bool pressed, bool escapeDown) {
#ifdef __EMSCRIPTEN__
    const Cursor& c = e.Cursor();
    const bool locked = c.lockState == CursorLockMode::Locked;
    if (pageCapture.Update(locked, pressed, escapeDown)) e.Input().QueueKeyPress(Key::Escape);
    input.SetPointerCaptured(pageCapture.Held());
    e.Input().SetCursorFree(locked && !pageCapture.Held());
    if (cursorKnown && c.visible == cursor.visible && c.lockState == cursor.lockState) return;
    cursorKnown = true;
    cursor = c;
    SDL_ShowCursor(c.visible && !locked ? SDL_ENABLE : SDL_DISABLE);
#else
    (void)e, (void)pressed, (void)escapeDown;
#endif
  }

  void ApplyCursor(const Cursor& c) {
    if (cursorKnown && c.visible == cursor.visible && c.lockState == cursor.lockState) return;
    cursorKnown = true;
    cursor = c;
    SDL_SetRelativeMouseMode(c.lockState == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowGrab(window->Handle(), c.lockState == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
    SDL_ShowCursor(c.visible && c.lockState != CursorLockMode::Locked ? SDL_ENABLE : SDL_DISABLE);
  }

  void ApplyFrameRate(int target) {
    // In the browser a swap interval would move emscripten's main loop off requestAnimationFrame
    // (interval 0 is a setTimeout loop as fast as it goes): the browser keeps the pace.
    if (kInBrowser || target == swapTarget) return;
    swapTarget = target;
    // With a target of our own the swap must not wait for the display as well.
    vsyncOn = target <= 0 && def.vsync && window->SetVsync(true);
    if (!vsyncOn) window->SetVsync(false);
  }

#ifdef __EMSCRIPTEN__
  // The page's facts: the platform, the layout (a narrow portrait canvas is a phone; a touch
  // screen makes the device mobile) and the pixel density.
  void AttachToPage(Engine& e) {
    const CanvasFacts canvas = ReadCanvas();
    touchScreen = canvas.touchScreen;
    Application& app = e.App();
    app.platform = RuntimePlatform::WebGLPlayer;
    app.isMobile = Phone() || touchScreen;
    app.deviceModel = Phone() ? "Web browser (phone layout)" : "Web browser";
    e.Screen().dpi = static_cast<float>(96 * canvas.pixelRatio);
    if (!watchingPage) SDL_AddEventWatch(&PageEventWatch, this);
    watchingPage = true;
  }

  // The drawable follows the canvas as the page lays it out (CSS size times the pixel ratio),
  // also when the page resizes it without the browser window changing.
  void FollowCanvas(Engine& e) {
    const CanvasFacts canvas = ReadCanvas();
    if (canvas.cssWidth < 1 || canvas.cssHeight < 1) return;
    const int w = static_cast<int>(canvas.cssWidth), h = static_cast<int>(canvas.cssHeight);
    const SDL_Point size = window->WindowSize();
    if (size.x == w && size.y == h) return;
    SDL_SetWindowSize(window->Handle(), w, h);
    UpdateScreen(e);
  }

  // Called as SDL receives the event, between frames: a hidden tab gets no more frames (and may
  // be closed without one), so the suspension, and the store's flush with it, cannot wait.
  static int SDLCALL PageEventWatch(void* user, SDL_Event* event) {
    auto* m = static_cast<Impl*>(user);
    const bool hidden = event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_HIDDEN;
    if (m->engine && (hidden || event->type == SDL_APP_TERMINATING)) m->engine->SetSuspended(true);
    return 0;
  }
#else
  void AttachToPage(Engine&) {}
  void FollowCanvas(Engine&) {}
#endif

  void PaintGui(Engine& e, const std::vector<GuiDrawCall>& calls) {
    float scale = GuiScale(e);
    bool rebuild = !fontsBuilt;
    for (const std::string& t : std::exchange(preload, {})) rebuild |= fonts->AddGlyphs(t);
    rebuild |= painter->Prepare(calls, scale);
    if (rebuild) {
      // Between ImGui frames is the only time the atlas may change.
      fonts->Rebuild();
      gl.destroyFonts();
      gl.createFonts();
      fontsBuilt = true;
    }

    SDL_Point d = window->DrawableSize();
    gl.newFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // The painter works in drawable pixels already (phone scaling and high DPI included).
    io.DisplaySize = ImVec2(static_cast<float>(d.x), static_cast<float>(d.y));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    ImGui::NewFrame();
    painter->Paint(*ImGui::GetBackgroundDrawList(), calls, scale);
    ImGui::Render();
    glViewport(0, 0, d.x, d.y);
    gl.render(ImGui::GetDrawData());
  }

  bool LastFrame(const Engine& e) const {
    return closeRequested || e.QuitRequested() || (def.frames && frames + 1 >= *def.frames) ||
           (def.seconds && elapsed >= *def.seconds);
  }

  void Capture() {
    SDL_Point d = window->DrawableSize();
    capture.width = d.x;
    capture.height = d.y;
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(d.x) * static_cast<std::size_t>(d.y) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, d.x, d.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    capture.rgba.resize(raw.size());
    std::size_t row = static_cast<std::size_t>(d.x) * 4;
    for (int y = 0; y < d.y; ++y)  // GL's rows start at the bottom
      std::memcpy(&capture.rgba[static_cast<std::size_t>(y) * row], &raw[static_cast<std::size_t>(d.y - 1 - y) * row],
                  row);
  }

  void Pace(Engine& e) {
    if (!def.pace || kInBrowser) return;  // a frame in the browser never waits: it paces the frames itself
    int target = e.App().targetFrameRate;
    if (target <= 0) target = refreshRate;  // a cap for when vsync does not block (Xvfb, offscreen)
    auto due = frameStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                std::chrono::duration<double>(1.0 / target));
    std::this_thread::sleep_until(due);
    ++pacedFrames;
  }
};

DesktopBackend::DesktopBackend(const WindowDef& def) : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.def = def;
  m.window = std::make_unique<Window>(def);
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) m.refreshRate = mode.refresh_rate;

  IMGUI_CHECKVERSION();
  m.imgui = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini next to the game
  io.LogFilename = nullptr;
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;  // the engine owns the cursor
  m.imguiSdl = ImGui_ImplSDL2_InitForOpenGL(m.window->Handle(), m.window->Context());
  m.gl = ImGuiRenderer::For(m.window->Gles());
  m.imguiGl = m.gl.init(m.window->Gles() ? "#version 300 es" : "#version 330 core");
  if (!m.imguiSdl || !m.imguiGl) throw DesktopError("desktop: Dear ImGui's SDL or OpenGL backend did not start");
  m.lastCounter = SDL_GetPerformanceCounter();
  m.frameStart = std::chrono::steady_clock::now();
  Log::Info("desktop: " + m.window->Version() + (m.window->Gles() ? ", GLSL ES 3.00" : ", GLSL 3.30"));
}

DesktopBackend::~DesktopBackend() = default;

void DesktopBackend::Attach(Engine& engine) {
  Impl& m = *impl_;
  m.engine = &engine;
  RegisterDesktopComponents();
  Application& app = engine.App();
  if (m.def.systemLanguage) app.systemLanguage = *m.def.systemLanguage;
  if (kInBrowser) {
    m.AttachToPage(engine);
  } else if (m.Phone()) {
    app.platform = RuntimePlatform::Android;
    app.isMobile = true;
    app.deviceModel = "Emulated Android phone";
    engine.Screen().dpi = 420;
  } else {
    float dpi = 96;
    if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0 && dpi > 0) engine.Screen().dpi = dpi;
  }
  // The phone layout without a touch screen: the mouse is the finger. With one, touches arrive as
  // touches (SDL's finger events) and the mouse stays a mouse.
  m.input.SetTouchEmulation(m.Phone() && !m.touchScreen);
  engine.Input().SetMouseIsTouch(m.Phone() && !m.touchScreen);
  m.UpdateScreen(engine);

  SDL_GL_MakeCurrent(m.window->Handle(), m.window->Context());
  m.assetsPath = engine.AssetsPath();
  if (!m.textures) {
    m.textures = std::make_unique<Textures>(m.assetsPath);
    m.renderer = std::make_unique<Renderer>(m.window->Gles() ? GlslDialect::Es300 : GlslDialect::Core330, *m.textures);
    m.renderer->SetRegionCulling(m.regionCulling);
    FontFiles fonts;
    if (kInBrowser) {
      // The page's data holds DejaVu Sans alone: the game's languages are written in Latin and
      // Cyrillic, and the CJK fonts would add megabytes to every player's download.
      fonts.hangul.clear();
      fonts.cjk.clear();
    }
    m.fonts = std::make_unique<FontLibrary>(*ImGui::GetIO().Fonts, fonts, m.assetsPath);
    m.painter = std::make_unique<GuiPainter>(*m.fonts, *m.textures);
  }
  if (m.def.audio && !m.audio) m.audio = std::make_unique<SdlAudio>(engine, m.assetsPath);
  if (m.audio) engine.Audio().SetBackend(m.audio.get());
  m.lastCounter = SDL_GetPerformanceCounter();
}

double DesktopBackend::BeginFrame(Engine& engine) {
  Impl& m = *impl_;
  m.frameStart = std::chrono::steady_clock::now();
  Uint64 now = SDL_GetPerformanceCounter();
  double delta = static_cast<double>(now - m.lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
  m.lastCounter = now;
  m.elapsed += delta;

  ImGui::SetCurrentContext(m.imgui);
  m.input.BeginFrame(engine.Input());
  m.FollowCanvas(engine);
  SDL_Event e;
  bool pressed = false, escapeDown = false;  // for the page's cursor capture
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
      (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE ? escapeDown : pressed) = true;
    }
    pressed |= e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN;
    if (m.guiStarted) ImGui_ImplSDL2_ProcessEvent(&e);  // else they would queue up unread
    if (e.type == SDL_QUIT) m.closeRequested = true;
    if (e.type == SDL_WINDOWEVENT && SDL_GetWindowFromID(e.window.windowID) == m.window->Handle()) {
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          m.closeRequested = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          engine.SetFocus(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          engine.SetFocus(false);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          engine.SetSuspended(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
          engine.SetSuspended(false);
          break;
        case SDL_WINDOWEVENT_SHOWN:  // the page's tab again in front (hidden: PageEventWatch)
          if (kInBrowser) engine.SetSuspended(false);
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          m.UpdateScreen(engine);
          break;
        default:
          break;
      }
    }
    if (e.type == SDL_APP_WILLENTERBACKGROUND) engine.SetSuspended(true);
    if (e.type == SDL_APP_DIDENTERFOREGROUND) engine.SetSuspended(false);
    // F11 toggles fullscreen; the phone keeps its portrait window (stretched it would no longer
    // be the 1080 x 1920 screen it stands for).
    // In the browser F11 is the browser's own.
    if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat && !m.Phone() &&
        !kInBrowser) {
      m.window->ToggleFullscreen();
      m.UpdateScreen(engine);
    }
    m.input.Handle(e, engine.Input());
  }
  m.input.EndEvents(engine.Input());
  if (kInBrowser) m.ApplyPageCursor(engine, pressed, escapeDown);
  engine.Input().ApplySynthetic();
  if (!kInBrowser) m.ApplyCursor(engine.Cursor());
  m.ApplyFrameRate(engine.App().targetFrameRate);
  return m.fixedFrameTime > 0 ? m.fixedFrameTime : delta;
}

bool DesktopBackend::UseFixedFrameTime(double seconds) {
  if (seconds <= 0) return false;
  impl_->fixedFrameTime = seconds;
  return true;
}

double DesktopBackend::FixedFrameTime() const { return impl_->fixedFrameTime; }

void DesktopBackend::SetDrawing(bool drawing) { impl_->drawing = drawing; }

void DesktopBackend::Render(Engine& engine) {
  Impl& m = *impl_;
  if (!m.drawing) return;
  SDL_Point d = m.window->DrawableSize();
  // A new scene's first frame builds what its later frames may draw: the level is still frozen
  // at its start then, and play never waits on a compiler (a frame in a window that takes
  // longer than the engine's longest step runs less game time than real time).
  const SceneSize scene = ScaledSceneSize(d.x, d.y, engine.Quality().renderScale);
  if (engine.ScenesLoaded() != m.warmedScene) {
    m.warmedScene = engine.ScenesLoaded();
    m.renderer->Warm(engine, scene.width, scene.height);
  }
  if (scene.width == d.x && scene.height == d.y) {
    m.renderer->Draw(engine, d.x, d.y);
    return;
  }
  m.renderer->Draw(engine, scene.width, scene.height, m.sceneTarget.For(scene));
  m.sceneTarget.Present(d.x, d.y);
}

void DesktopBackend::EndFrame(Engine& engine) {
  Impl& m = *impl_;
  if (!m.drawing) {
    ++m.frames;
    return;
  }
  ImGui::SetCurrentContext(m.imgui);
  const auto& calls = engine.Gui().DrawCalls();
  // Until a frame has GUI to paint (the start-up scene has none) there is no ImGui frame: the
  // first one compiles ImGui's program and bakes the font atlas, which a frame without text
  // would wait for in vain.
  m.guiStarted |= !calls.empty();
  if (m.guiStarted) m.PaintGui(engine, calls);

  bool last = m.LastFrame(engine);
  if (m.captureNext || (last && !m.def.screenshot.empty())) {
    m.Capture();
    m.captureNext = false;
    if (last) m.capturedLast = true;
  }
  m.window->Swap();
  ++m.frames;
  if (!last) m.Pace(engine);
}

bool DesktopBackend::ShouldQuit(const Engine&) const {
  const Impl& m = *impl_;
  return m.closeRequested || (m.def.frames && m.frames >= *m.def.frames) ||
         (m.def.seconds && m.elapsed >= *m.def.seconds);
}

void DesktopBackend::SceneLoaded(Engine&) {
  // The scene's first frame would otherwise run the load's seconds as its own: physics and
  // game time before the scene's components have had their first frame (a level freezes
  // itself there), which a headless run, whose loads take no time, never sees.
  impl_->lastCounter = SDL_GetPerformanceCounter();
}

void DesktopBackend::Detach(Engine& engine) {
  Impl& m = *impl_;
  if (!m.def.screenshot.empty()) {
    if (m.capturedLast)
      SavePng(m.def.screenshot);
    else
      Log::Error("desktop: no frame was rendered, so no screenshot was written to " + m.def.screenshot);
  }
  if (m.audio && engine.Audio().Backend() == m.audio.get()) engine.Audio().SetBackend(nullptr);
  m.audio.reset();
  m.engine = nullptr;
}

void DesktopBackend::CaptureNextFrame() { impl_->captureNext = true; }
const FrameImage& DesktopBackend::LastCapture() const { return impl_->capture; }

bool DesktopBackend::SavePng(const std::string& file) const {
  const FrameImage& c = impl_->capture;
  if (c.width <= 0 || c.rgba.empty()) {
    Log::Error("desktop: no captured frame to write to " + file);
    return false;
  }
  if (!stbi_write_png(file.c_str(), c.width, c.height, 4, c.rgba.data(), c.width * 4)) {
    Log::Error("desktop: cannot write the screenshot " + file);
    return false;
  }
  Log::Info("desktop: screenshot written to " + file);
  return true;
}

void DesktopBackend::PreloadTexts(const std::vector<std::string>& texts) {
  impl_->preload.insert(impl_->preload.end(), texts.begin(), texts.end());
}

Vec2 DesktopBackend::WindowPointFromScreen(Vec2 p) const {
  SDL_Point w = impl_->window->WindowSize();
  Engine* e = impl_->engine;
  float sw = e ? static_cast<float>(e->Screen().width) : static_cast<float>(w.x);
  float sh = e ? static_cast<float>(e->Screen().height) : static_cast<float>(w.y);
  return {p.x * static_cast<float>(w.x) / sw, p.y * static_cast<float>(w.y) / sh};
}

int DesktopBackend::DrawableWidth() const { return impl_->window->DrawableSize().x; }
int DesktopBackend::DrawableHeight() const { return impl_->window->DrawableSize().y; }
bool DesktopBackend::UsesGles() const { return impl_->window->Gles(); }
const std::string& DesktopBackend::GlVersion() const { return impl_->window->Version(); }
bool DesktopBackend::AudioOpen() const { return impl_->audio && impl_->audio->IsOpen(); }
const std::string& DesktopBackend::AudioDriver() const {
  static const std::string none;
  return impl_->audio ? impl_->audio->Driver() : none;
}
long DesktopBackend::FramesPresented() const { return impl_->frames; }
long DesktopBackend::FramesPaced() const { return impl_->pacedFrames; }
const desktop::FrameStats& DesktopBackend::RenderStats() const {
  static const desktop::FrameStats kNothingDrawn;
  return impl_->renderer ? impl_->renderer->Stats() : kNothingDrawn;
}

void DesktopBackend::SetRegionCulling(bool on) {
  impl_->regionCulling = on;
  if (impl_->renderer) impl_->renderer->SetRegionCulling(on);
}

std::unique_ptr<Backend> CreateDesktopBackend(const Options& options) {
  return std::make_unique<DesktopBackend>(WindowDefFromOptions(options));
}

DesktopBackendFactory EngineDesktopBackendFactory() { return &CreateDesktopBackend; }

}  // namespace engine
