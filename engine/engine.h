#pragma once
// The engine: one scene, the clock, the pointer, sequences and delayed calls, deferred
// destruction and scene switches. A front end creates one Engine and calls step() once per
// frame. The order within a frame:
//   1. input (the front end's InputSource)      8. sequences and delayed calls whose wait is over
//   2. focus changes                             9. tweens                (FrameStage::Tweens)
//   3. fixed steps (0.02 s of game time each)   10. late updates (camera blending)
//   4. UI pointer events and button clicks      11. render                (FrameStage::Render)
//      (FrameStage::UiEvents)                   12. end-of-frame waits
//   5. collider press / click events            13. destruction of what was destroyed
//   6. starts                                   14. a step of a prepared switch (SceneLoad),
//   7. updates                                      then a requested scene switch, after which
//                                                   the FrameStage::SceneLoaded hooks run

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_registry.h"
#include "engine/input.h"
#include "engine/platform_services.h"
#include "engine/safe_area.h"
#include "engine/scene.h"
#include "engine/sequence.h"
#include "engine/time.h"

namespace eng {

class Scheduler;
class Camera;

enum class FrameStage { UiEvents, Tweens, Render, SceneLoaded, Count };

/// A scene switch prepared over several frames: the scene preloader's steps (reading the new
/// scene's files into the resource cache) run one a frame at the end of the frame, then the
/// scene switches. The progress reads 0 to 0.9 while the steps run and 1 once the switch is
/// under way.
class SceneLoad {
 public:
  int scene() const { return scene_; }
  float progress() const;
  bool isDone() const { return switching_; }

 private:
  friend class Engine;
  int scene_ = 0;
  std::vector<std::function<void()>> steps_;
  size_t done_ = 0;
  bool switching_ = false;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine of this run (the most recently created one still alive).
  static Engine& current();
  static bool exists();

  /// One frame, `realSeconds` after the previous one.
  void step(float realSeconds);

  Scene& scene() { return scene_; }
  TimeState& time() { return time_; }
  const PointerState& pointer() const { return pointer_; }
  /// Whether the app has focus: the front end's last report, true until it reports otherwise.
  bool hasFocus() const { return hasFocus_; }
  Scheduler& scheduler() { return *scheduler_; }
  /// Seconds until the game has work of its own to do, with no input: the scheduler's next due
  /// step (Scheduler::secondsUntilNextDue), or 0 while a switch of scenes is under way or a
  /// component waits for its first start (a scene that has just come up starts its components
  /// on the next frame). Infinity when nothing is due.
  double secondsUntilNextDue() const;
  /// What this engine keeps beyond its scene (engine_registry.h).
  EngineRegistry& registry() { return registry_; }
  const EngineRegistry& registry() const { return registry_; }

  /// The front end's services for this run (platform_services.h), input among them.
  void setPlatform(const PlatformServices& services) { platform_ = services; }
  const PlatformServices& platform() const { return platform_; }
  void setInputSource(InputSource* source) { platform_.input = source; }
  /// Hooks run at their stage of every frame, in the order added; the returned id removes one.
  int addHook(FrameStage stage, std::function<void()> hook);
  void removeHook(int id);

  /// Screen size in pixels (headless default 1080 x 1920).
  Vec2 screenSize() const { return screenSize_; }
  void setScreenSize(Vec2 size) { screenSize_ = size; }
  /// The screen's safe area (safe_area.h), in pixels like the size; none until the front end
  /// reports one.
  const SafeArea& safeArea() const { return safeArea_; }
  void setSafeArea(const SafeArea& insets) { safeArea_ = insets; }
  /// The part of the screen inside the safe area, in pixels (origin bottom left).
  Rect safeRect() const { return safeArea_.rectIn(screenSize_); }

  // ---- objects -------------------------------------------------------------------------------
  /// A deep copy of `prefab` in the scene, every reference inside the prefab pointing at the copy;
  /// under `parent` keeping the prefab root's local values, or as a root at its own values.
  Node* instantiate(const Node& prefab, Node* parent = nullptr);
  /// Deep copies of the children of `holder` as new roots of the scene (a scene file's roots),
  /// references among all of them pointing at the copies. Every root joins the scene before the
  /// first awake runs, so an awake may look at any of them.
  std::vector<Node*> instantiateRoots(const Node& holder);
  /// Destroyed at the end of this frame (onDisable, onDestroy, then gone).
  void destroy(Node* node);
  void destroy(Component* component);

  // ---- scenes --------------------------------------------------------------------------------
  /// Builds scene `index` into the (emptied) scene; set by the game at start-up.
  using SceneBuilder = std::function<void(int index, Scene& scene)>;
  void setSceneBuilder(SceneBuilder builder) { sceneBuilder_ = std::move(builder); }
  /// Switches at the end of this frame.
  void loadScene(int index) { pendingScene_ = index; }
  /// Switches now (start-up, tests).
  void loadSceneNow(int index);
  /// What a switch to scene `index` should read before it happens, as steps of work.
  using ScenePreloader = std::function<std::vector<std::function<void()>>(int index)>;
  void setScenePreloader(ScenePreloader preloader) { scenePreloader_ = std::move(preloader); }
  /// Starts a switch to scene `index` prepared over frames (SceneLoad). A later loadScene or
  /// loadSceneAsync replaces it.
  std::shared_ptr<const SceneLoad> loadSceneAsync(int index);

  /// The scene's main camera: the first enabled camera on an active node tagged "MainCamera".
  Camera* mainCamera() const;

  bool quitRequested() const { return quit_; }

 private:
  void applyInput();
  void runFocus(bool hasFocus);
  void runColliderEvents();
  void runStage(FrameStage stage);
  /// One step of the prepared switch; the switch itself once every step has run.
  void advanceSceneLoad();
  void processDestruction();
  /// A free deep copy of `prefab` with its inner references pointing into the copy.
  std::unique_ptr<Node> cloneRemapped(const Node& prefab);
  template <class Fn>
  void forEachLive(Fn&& fn);

  Scene scene_;
  TimeState time_;
  PointerState pointer_;
  std::unique_ptr<Scheduler> scheduler_;
  PlatformServices platform_;
  InputFrame frameInput_;
  struct Hook {
    int id;
    FrameStage stage;
    /// Shared, so a hook that removes itself while it runs is kept alive without a copy.
    std::shared_ptr<const std::function<void()>> fn;
  };
  std::vector<Hook> hooks_;
  int nextHookId_ = 1;
  Vec2 screenSize_{1080, 1920};
  SafeArea safeArea_;
  std::vector<Handle<Node>> destroyNodes_;
  std::vector<Handle<Component>> destroyComponents_;
  Handle<Node> pressedNode_;
  SceneBuilder sceneBuilder_;
  ScenePreloader scenePreloader_;
  std::shared_ptr<SceneLoad> sceneLoad_;
  int pendingScene_ = -1;
  bool quit_ = false;
  bool hasFocus_ = true;
  Engine* previous_ = nullptr;
  EngineRegistry registry_;
};

}  // namespace eng
