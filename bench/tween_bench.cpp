// What the tween service costs per frame: the scenes animate a few dozen nodes at a time, so a
// frame with 2,000 running tweens of mixed kinds is far beyond what the game asks for.

#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "engine/tweener.h"

namespace {

/// Receives value-tween updates, as the game's UI components do.
class Sink : public eng::ComponentOf<Sink> {
 public:
  static const eng::TypeInfo& Type() {
    static const eng::TypeInfo type = eng::describe<Sink>("TweenBenchSink");
    return type;
  }
  float last = 0;
};

void startTween(eng::Node& n, int i, Sink& sink) {
  using eng::Tweener;
  using eng::Vec3;
  const float seconds = 0.5f + static_cast<float>(i % 7) * 0.1f;
  // Endless ping-pong loops keep every tween running for as long as the benchmark steps.
  auto endless = [](eng::TweenHandle h) { h.loop(eng::Loop::PingPong); };
  switch (i % 8) {
    case 0:
      endless(Tweener::moveLocal(n, Vec3(1, 2, 3), seconds));
      break;
    case 1:
      endless(Tweener::move(n, eng::Axis::Y, 5, seconds).ease(eng::Ease::OutBack));
      break;
    case 2:
      endless(Tweener::rotateLocal(n, eng::Axis::Z, -7, seconds).ease(eng::Ease::Linear));
      break;
    case 3:
      endless(Tweener::scale(n, Vec3(2), seconds).ease(eng::Ease::Spring));
      break;
    case 4:
      endless(Tweener::value(n, 0, 1, seconds).onUpdate(sink, [&sink](float v) { sink.last = v; }));
      break;
    case 5:
      endless(
          Tweener::moveAnchored(*n.addComponent<eng::RectTransform>(), eng::Axis::X, 15, seconds));
      break;
    case 6:
      Tweener::shake(n, eng::TweenProperty::Rotation, Vec3(0, 4, 0), seconds)
          .loop(eng::Loop::Restart);
      break;
    case 7:
      Tweener::punch(n, eng::TweenProperty::Scale, Vec3(0.3f), seconds).loop(eng::Loop::Restart);
      break;
  }
}

void BM_FrameWith2000Tweens(benchmark::State& state) {
  eng::Engine engine;
  Sink* sink = engine.scene().createNode("sink")->addComponent<Sink>();
  for (int i = 0; i < 2000; ++i) startTween(*engine.scene().createNode("n"), i, *sink);
  engine.step(1 / 60.0f);  // every tween has started
  for (auto _ : state) engine.step(1 / 60.0f);
  benchmark::DoNotOptimize(sink->last);
}
BENCHMARK(BM_FrameWith2000Tweens)->Unit(benchmark::kMicrosecond);

}  // namespace
