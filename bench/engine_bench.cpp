// Frame cost of the engine core: a busy scene, and ray casts among many colliders.

#include <benchmark/benchmark.h>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/physics.h"

namespace {

class Spinner : public eng::ComponentOf<Spinner> {
 public:
  static const eng::TypeInfo& Type() {
    static const eng::TypeInfo type = eng::describe<Spinner>("Spinner");
    return type;
  }
  float angle = 0;

 protected:
  void update() override {
    // At the benchmark's step of 1/60 s this adds 1.5 degrees a frame; the angle grows without
    // wrapping.
    angle += eng::Time::deltaTime() * 90;
    node().setLocalEulerAngles({0, angle, 0});
  }
};

// Never finishes by itself, and holds only a reference, so the node must outlive the sequence.
eng::Sequence pulse(eng::Node& n) {
  for (;;) {
    co_await eng::waitSeconds(0.1);
    // The factor is tiny because the growth compounds: 1000 pulses scale the node by only about
    // 1.105.
    n.setLocalScale(n.localScale() * 1.0001f);
    co_await eng::nextFrame();
  }
}

void BM_FrameStep_2000Nodes_200Sequences(benchmark::State& state) {
  eng::Engine engine;
  eng::Scene& scene = engine.scene();
  eng::Node* root = scene.createNode("root");
  for (int i = 0; i < 2000; ++i) {
    eng::Node* n = scene.createNode("n", i % 10 == 0 ? root : root->child(i - i % 10));
    Spinner* s = n->addComponent<Spinner>();
    // One node in ten gets a sequence, 200 of the 2000.
    if (i % 10 == 0) s->startSequence(pulse(*n));
  }
  // Sequences sleep 0.1 s, about six steps, between pulses, so single frames differ in cost and
  // the result is an average.
  for (auto _ : state) engine.step(1 / 60.0f);
}
BENCHMARK(BM_FrameStep_2000Nodes_200Sequences)->Unit(benchmark::kMicrosecond);

void BM_Raycast_500Boxes(benchmark::State& state) {
  eng::Engine engine;
  eng::Scene& scene = engine.scene();
  for (int i = 0; i < 500; ++i) {
    eng::Node* n = scene.createNode("box");
    // Spreads the boxes over 25 columns and 20 rows, with depths 5 to 11; box 499 lands at (12, 9,
    // 7).
    n->setPosition(
        {static_cast<float>(i % 25) - 12, static_cast<float>(i / 25) - 10, 5.0f + (i % 7)});
    n->setLocalScale({0.8f, 0.8f, 0.8f});
    // Must match the 1 << 9 mask of the cast below.
    n->layer = 9;
    n->addComponent<eng::BoxCollider>();
  }
  eng::Node* cam = scene.createNode("cam");
  cam->tag = "MainCamera";
  cam->setPosition({0, 0, -20});
  auto* camera = cam->addComponent<eng::Camera>();
  const eng::Ray ray = camera->screenPointToRay({540, 960});
  eng::RaycastHit hit;
  for (auto _ : state) benchmark::DoNotOptimize(eng::Physics::raycast(ray, hit, 100, 1 << 9));
}
BENCHMARK(BM_Raycast_500Boxes)->Unit(benchmark::kMicrosecond);

}  // namespace
